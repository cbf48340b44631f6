#pragma once

#include "core/socket/check/conversation_list_key.h"
#include "features/conversation/domain/entities/conversation.h"
#include "features/conversation/presentation/chat/section/chat_section_providers.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

class ConversationRowsModel;
class DisconnectedView;
class ProviderContainer;
class QLabel;
class QListView;
class QTabBar;
class Route;

// The chat section of the shell: the chat and client lists of the current company as painted
// rows (newest activity first, by the user's sort setting), and the open conversation's
// detail page beside them on wide windows or pushed over them on narrow ones.
class ChatSectionPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kListWidth = 340;

    explicit ChatSectionPage(ProviderContainer& container, QWidget* parent = nullptr);
    ~ChatSectionPage() override;

    ChatSectionTab currentTab() const;
    // Offline: the no-connection view shows above the cached rows.
    bool showsDisconnected() const;
    QTabBar* tabBar() const { return tabs_; }
    QListView* list() const { return list_; }
    ConversationRowsModel* model() const { return model_; }
    // The conversation beside the list; null before one is opened or on narrow windows.
    QWidget* detailPane() const { return pane_; }
    // The route of the conversation pushed on a narrow window, while it is on the stack.
    Route* pushedRoute() const { return route_; }

    // Opens the row's conversation; an unsaved edit of a message is settled first.
    QCoro::Task<void> openRow(int row);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
    void followCompany(const QString& companyId);
    void refreshRows();
    void consumeJumpRequest(const std::optional<int>& tab);
    void showSelection();
    void placeDetail(bool reopenPushed);
    void followWidth();
    std::optional<ConversationListKey> keyOf(ChatSectionTab tab) const;
    ChatDetailPage::Args argsFor(const QString& slug, ChatSectionTab tab, bool pushed) const;
    bool isWide() const;

    ProviderContainer& container_;
    QString companyId_;
    QObject* listSubscriptions_ = nullptr;
    QWidget* lists_ = nullptr;
    QTabBar* tabs_ = nullptr;
    DisconnectedView* disconnected_ = nullptr;
    QListView* list_ = nullptr;
    ConversationRowsModel* model_ = nullptr;
    QLabel* emptyList_ = nullptr;
    QWidget* paneHolder_ = nullptr;
    QLabel* paneHint_ = nullptr;
    QPointer<QWidget> pane_;
    QPointer<Route> route_;
    QPointer<QWidget> routePage_;
    // The conversation the detail shows (or showed last), and its list.
    QString openSlug_;
    ChatSectionTab openTab_ = ChatSectionTab::chats;
    bool wasWide_ = false;
    QPointer<QWidget> watchedWindow_;
};
