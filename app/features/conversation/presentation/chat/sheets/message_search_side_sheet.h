#pragma once

#include "framework/state/provider_subscription.h"

#include <QColor>
#include <QFrame>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <QCoroFwd>

#include <functional>
#include <memory>
#include <optional>

class CommonSearchField;
class CommonSvg;
class Debouncer;
class DisconnectedView;
class MessageSearchNotifier;
class ProviderContainer;
class QLabel;
class QScrollArea;
class QTabBar;
class QVBoxLayout;
struct MessageState;

// One hit of the search: a card that answers its message's id when tapped.
class MessageSearchResultRow : public QFrame {
    Q_OBJECT
public:
    MessageSearchResultRow(QString messageId, std::function<void(const QString&)> onTap,
                           QWidget* parent = nullptr);

    const QString& messageId() const { return messageId_; }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString messageId_;
    std::function<void(const QString&)> onTap_;
};

// Searches one conversation's messages on the server in four tabs ("Message", "File",
// "Image & Video", "Link"), searching 500 ms after the last key or at once on Enter, and
// paging as the list nears its end. The query and tab are restored from the conversation's
// last search; each tab keeps its results. Pops with the id of the message picked.
class MessageSearchSideSheet : public QWidget {
    Q_OBJECT
public:
    // Gives the colour of a sender by name.
    using AvatarColorOf = std::function<QColor(const QString& senderName)>;
    enum class Body { prompt, loading, error, disconnected, empty, results };
    static constexpr int debounceMs = 500;
    // Paging starts this close to the end of the list.
    static constexpr int loadMoreSlackPx = 200;

    MessageSearchSideSheet(ProviderContainer& container, QString slug, AvatarColorOf avatarColor,
                           QWidget* parent = nullptr);
    ~MessageSearchSideSheet() override;

    CommonSearchField* searchField() const { return field_; }
    QTabBar* tabBar() const { return tabs_; }
    QScrollArea* resultsArea() const { return scroll_; }
    int currentTab() const { return tab_; }
    const QString& query() const { return query_; }
    bool isWaiting() const { return waiting_; }
    Body body() const { return body_; }
    // The title and subtitle of the prompt, empty and error states.
    QString statusTitle() const;
    QString statusText() const;
    // The message id of every row, in order (a message with two files gives two rows).
    QStringList rowMessageIds() const;
    QList<MessageSearchResultRow*> rows() const { return rows_; }

    void selectTab(int tab);
    // Pops the sheet with the id.
    void choose(const QString& messageId);

    // The attachment counts as a video by the extension of its name, else of its address.
    static bool isVideoName(const QString& nameOrUrl);

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    MessageSearchNotifier& active();
    void listenToActive();
    void performSearch(const QString& text);
    void submit();
    void clearSearch();
    void onScroll();
    void runEnsureLoaded(int tab, const QString& query);
    void refresh();
    void rebuildRows(const MessageState& state);
    void styleTabs();
    void retranslate();

    ProviderContainer& container_;
    QString slug_;
    AvatarColorOf avatarColor_;
    QString query_;
    int tab_ = 0;
    bool waiting_ = false;
    Body body_ = Body::prompt;
    std::unique_ptr<Debouncer> debouncer_;
    ProviderSubscription activeSubscription_;

    QLabel* title_ = nullptr;
    QWidget* close_ = nullptr;
    CommonSearchField* field_ = nullptr;
    QTabBar* tabs_ = nullptr;
    QWidget* status_ = nullptr;
    CommonSvg* statusIcon_ = nullptr;
    QLabel* statusTitle_ = nullptr;
    QLabel* statusText_ = nullptr;
    QWidget* spinner_ = nullptr;
    DisconnectedView* disconnected_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QVBoxLayout* rowsLayout_ = nullptr;
    QWidget* footerSpinner_ = nullptr;
    QList<MessageSearchResultRow*> rows_;
    // What the rows were built from: the tab and the results' ids.
    std::optional<QStringList> rowsKey_;
    bool focusedOnce_ = false;
    // The tab whose search was asked for while it was loading.
    std::optional<int> followUpTab_;
};

// Opens the sheet at the right (35 % of the width on desktop sizes, else from the bottom);
// the id of the message to jump to, or none.
QCoro::Task<std::optional<QString>>
showMessageSearchSideSheet(QWidget* context, ProviderContainer& container, QString slug,
                           MessageSearchSideSheet::AvatarColorOf avatarColor);
// The same over the session's container.
QCoro::Task<std::optional<QString>>
showMessageSearchSideSheet(QWidget* context, QString slug,
                           MessageSearchSideSheet::AvatarColorOf avatarColor);
