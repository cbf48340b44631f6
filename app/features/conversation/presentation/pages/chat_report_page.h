#pragma once

#include "core/socket/check/conversation_list_key.h"
#include "features/collection/domain/entities/collection.h"
#include "features/conversation/domain/entities/conversation.h"
#include "features/conversation/presentation/pages/chat_report_providers.h"
#include "features/conversation/presentation/widgets/chat_list/conversation_order_cache.h"
#include "framework/state/provider_subscription.h"

#include <QCoroTask>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>

#include <array>
#include <memory>
#include <optional>

class ChatReportTabBar;
class CommonSearchField;
class ConversationListPanel;
class InkIconButton;
class PermissionWidgetRef;
class ProviderContainer;
class QLabel;
class QPushButton;
class QStackedWidget;
class Route;

// The "Chat & Report" section: the current company's conversations in four tabs ("Internal
// Chat", "Business", "Private", "Report") and the chosen one beside them on desktop sizes,
// or pushed as its own page otherwise. What is selected lives in chat_report_providers; the
// lists are the conversation list notifiers.
class ChatReportPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kListWidth = 320;

    ChatReportPage(ProviderContainer& container, int initialTab = 0, QWidget* parent = nullptr);
    ~ChatReportPage() override;

    int currentTab() const;
    ChatReportTabBar* tabBar() const { return tabBar_; }
    // Null for the collections tab.
    ConversationListPanel* panel(ChatReportTab tab) const;
    // The detail beside the lists on desktop sizes.
    QWidget* detail() const { return detail_; }
    // The conversation pushed on mobile sizes, while it is on the stack.
    Route* pushedRoute() const;
    QString title() const;
    CommonSearchField* searchField() const { return search_; }
    QWidget* floatingButton() const;
    QWidget* createButton() const;
    QWidget* searchButton() const;
    int orderSorts(ChatReportTab tab) const;

    // Chooses a conversation of a list; an unsaved edit of another chat is settled first.
    QCoro::Task<void> onConversationTap(Conversation conversation, ConversationListType type,
                                        std::optional<QString> collectionId = std::nullopt);
    QCoro::Task<void> createConversation(QString name, QStringList conversationIds,
                                         bool isExternalEnabled, bool includeCompanyOwner);
    void onCoreMemoryTap();
    // The member's floating button: the first report they take part in.
    QCoro::Task<void> openStaffReport();
    void toggleSearch();
    void createNewConversation();
    void setTab(int index);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void buildHeader(QWidget* column);
    void retranslate();
    void afterFirstFrame();
    void followCompany(const QString& companyId, bool initial);
    void bindLists();
    void refresh();
    void refreshHeader();
    void refreshPanel(ChatReportTab tab);
    void refreshPanels();
    void refreshCounts();
    void refreshDetail();
    void refreshSelection();
    void followWidth();
    void onTabChanged(int index);
    void consumeJumpRequest();
    void consumePendingCollection();
    void followCollection(const std::optional<Collection>& collection);
    void refreshCollectionChrome();
    // The conversation of the selected slug in the open collection's detail, while it has data.
    std::optional<Conversation> collectionChatOfDetail();
    QWidget* collectionInvitationView(const Conversation& conversation);
    void consumeCreateMemoryTrigger(bool afterFrame);
    void maybeAutoSelectReport(const QList<Conversation>& rows);
    void onNearEnd(ConversationListType type);
    void onSearchChanged(const QString& text);
    void clearSearch();
    void retryActiveSearch();
    void ensureLoadedForActiveTab();
    void refreshActiveTabIfLoaded();
    QCoro::Task<bool> confirmLeaveChatEdit(Conversation tapped);
    QCoro::Task<void> refreshFetchedTabs(QString companyId);
    void pushDetailPage(const Conversation& conversation,
                        const std::optional<QString>& collectionId, bool report);
    void pushPage(QWidget* page, const QString& name);
    void archiveFromSwipe(const Conversation& conversation);

    std::optional<ConversationListType> activeListType() const;
    std::optional<ConversationListKey> keyOf(ConversationListType type) const;
    std::optional<ConversationListKey> activeSearchKey() const;
    bool hasCompany() const { return !companyId_.isEmpty(); }
    bool externalOnly() const;
    bool isDesktop() const;
    std::optional<QString> userId() const;

    ProviderContainer& container_;
    QString companyId_;
    bool wasDesktop_ = true;
    bool firstFrameDone_ = false;
    bool autoSelectScheduled_ = false;
    QObject* listSubscriptions_ = nullptr;
    // The searches of the lists, followed while a query is typed.
    QObject* searchSubscriptions_ = nullptr;
    QSet<int> searchedTabs_;
    std::unique_ptr<PermissionWidgetRef> permissions_;
    std::array<ConversationOrderCache, 4> orders_;
    std::optional<QString> lastChatError_;

    QLabel* noCompany_ = nullptr;
    QWidget* main_ = nullptr;
    QWidget* column_ = nullptr;
    QWidget* header_ = nullptr;
    QWidget* titleRow_ = nullptr;
    QWidget* searchRow_ = nullptr;
    QLabel* title_ = nullptr;
    InkIconButton* menu_ = nullptr;
    QWidget* bell_ = nullptr;
    QLabel* bellBadge_ = nullptr;
    InkIconButton* searchToggle_ = nullptr;
    InkIconButton* create_ = nullptr;
    InkIconButton* closeSearch_ = nullptr;
    CommonSearchField* search_ = nullptr;
    ChatReportTabBar* tabBar_ = nullptr;
    QWidget* tabDivider_ = nullptr;
    QStackedWidget* tabs_ = nullptr;
    std::array<ConversationListPanel*, 4> panels_{};
    QWidget* collections_ = nullptr;
    ProviderSubscription collectionDetailSubscription_;
    QPushButton* fab_ = nullptr;
    QWidget* detailHolder_ = nullptr;
    QPointer<QWidget> detail_;
    QString detailSignature_;
    QPointer<Route> route_;
    QPointer<QWidget> watchedWindow_;
};
