#pragma once

// The report page's state, shared by the files that implement it; nothing else includes it.

#include "common_widget/positioned_list/positioned_list.h"
#include "features/conversation/domain/entities/message_draft.h"
#include "features/conversation/presentation/chat/pages/chat_display_items.h"
#include "features/conversation/presentation/providers/message_markdown_export_notifier.h"
#include "features/conversation/presentation/providers/message_state.h"
#include "features/conversation/presentation/report/pages/report_detail_page.h"
#include "features/conversation/presentation/report/widgets/sub_report_side_sheet.h"
#include "features/conversation/presentation/widgets/bubble/avatar_prewarm_mixin.h"
#include "features/conversation/presentation/widgets/bubble/chat_report_message_bubble.h"
#include "features/conversation/presentation/widgets/mixins/anchored_window_scroll_mixin.h"
#include "features/conversation/presentation/widgets/mixins/conversation_list_badge_sync_mixin.h"
#include "features/conversation/presentation/widgets/mixins/message_list_refresh_sync_mixin.h"

#include "framework/async/time_source.h"
#include "framework/state/lifetime_guard.h"
#include "framework/state/provider_subscription.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class ChatOpacityFade;
class ChatPageMessageRow;
class EmptyStateView;
class FloatingDatePill;
class MessageListKeyboard;
class MessageNotifier;
class QLabel;
class QPushButton;
class QStackedLayout;
class ReportBodyArea;
class ScrollToLatestButton;
class SeenDwellTracker;
struct ConversationPermissionPolicy;

// The facts of the message state that rebuild the page: typing, syncing and the rest of
// the state do not.
struct ReportPageFacts {
    MessageListShape listShape{MessageList()};
    std::optional<QString> error;
    bool hasMore = true;
    bool isJumped = false;
    bool isLoading = false;
    bool isSilentRefreshing = false;
    std::optional<LastSeen> lastSeen;

    static ReportPageFacts of(const MessageState& state);
    bool operator==(const ReportPageFacts&) const = default;
};

class ReportDetailPage::State final : public ConversationListBadgeSync,
                                      public AnchoredWindowScroll,
                                      public MessageListRefreshSync,
                                      public AvatarPrewarmMixin {
public:
    static constexpr std::int64_t dwellMs = 300;
    static constexpr std::int64_t newestScrollMs = 400;
    static constexpr std::int64_t jumpScrollMs = 600;
    static constexpr double draggingOpacity = 0.3;

    State(ReportDetailPage& page, ProviderContainer& container, QString slug,
          bool isChatRoleParticipant, std::optional<Conversation> conversation);
    ~State() override;

    // ConversationListBadgeSync
    QString badgeSyncSlug() const override { return slug_; }
    ConversationListType badgeSyncListType() const override { return ConversationListType::report; }
    QObject* badgeSyncContext() const override;

    // AnchoredWindowScroll
    int windowDisplayItemCount() const override { return int(displayItems_.size()); }
    ItemScrollController& windowScrollController() override { return scrollController_; }
    int windowAnchorIndex(const LastSeen& marker) const override;
    MessageNotifier* windowNotifier() const override { return messageNotifier_; }
    void windowScrollToNewest() override { scrollToNewest(); }
    QObject* windowContext() const override;

    // ---- lifecycle, layout and header (report_detail_page.cpp) ----
    void buildUi();
    void listenToSources();
    QCoro::Task<void> runStartUp();
    void switchTo(QString slug, bool isChatRoleParticipant,
                  std::optional<Conversation> conversation);
    QCoro::Task<void> runSwitch(QString oldSlug);
    void onMessageState(const MessageState& next);
    void refreshPage();
    void refreshHeader();
    // Sets the page's own texts in the current language; the rows and the write bar set theirs.
    void retranslate();
    void refreshBody();
    void showDragging(bool dragging);
    void dropFiles(const QList<QUrl>& files);
    void popIfCurrentRoute();
    std::optional<Conversation> resolveConversation() const;
    QString resolveConversationId() const;
    std::optional<QString> companyId() const;
    QString companyRole() const;
    bool isOwner() const { return companyRole() == QLatin1String("owner"); }
    bool isManager() const {
        const QString role = companyRole();
        return role == QLatin1String("owner") || role == QLatin1String("management");
    }
    const MessageState& messageState() const;
    QString viewerId() const;
    QString viewerName() const;
    std::optional<int> fallbackUnreadCount() const;
    void afterFrame(std::function<void()> step);
    QCoro::Task<void> showSearchSideSheet();
    void showPendingListSideSheet();

    // ---- the list (report_detail_page_list.cpp) ----
    void rebuildList(const MessageState& state);
    void refreshChangedRows(const MessageState& previous, const MessageState& next);
    QWidget* buildRow(int index, QWidget* recycled);
    void onItemPositionsChanged();
    void syncTopVisibleDay(const QList<ItemPosition>& positions);
    void onListScrollNotification(const ListScrollNotification& notification);
    void refreshScrollButton();
    void jumpToLatest();
    void scrollToNewest();
    void handleNewTailMessage(const MessageState& next, const MessageState* previous);
    void handleAnchorMarkerArrival(const MessageState& next, const MessageState* previous);
    void scrollToMessageById(const QString& messageId);
    QCoro::Task<void> scrollToMessageByIdTask(QString messageId);
    void onSeenDwellEnded(const QString& messageId);
    void refreshAllRows();
    bool isListAttached() const { return scrollController_.isAttached(); }
    // The list is one Tab stop, arrows between reports and their actions, as on the chat page.
    void installListKeys();

    // ---- the editor and its callbacks (report_detail_page_editor.cpp) ----
    SubReportSideSheetParams newReportEditorParams(const std::optional<MessageDraft>& draft);
    SubReportSideSheetParams editReportEditorParams(const ChatMessage& report);
    void showSubReportSideSheet(std::optional<MessageDraft> draft = std::nullopt,
                                QList<QUrl> droppedFiles = {});
    void showEditMessageSideSheet(const ChatMessage& report);
    QCoro::Task<std::optional<bool>> sendMessageWithMedia(QString body, MessageType type,
                                                          std::optional<QStringList> uploadIds);
    // After a draft call: a success reads the pending list again, a failure is toasted with
    // its message, else `fallback`. True for a success.
    bool settleDraftCall(const QString& slug, const std::optional<QString>& failure,
                         const QString& fallback);
    QCoro::Task<std::optional<bool>> saveDraftApi(QString body,
                                                  std::optional<QStringList> uploadIds,
                                                  std::optional<QString> replyToId,
                                                  std::optional<QString> scheduledAt);
    QCoro::Task<std::optional<bool>> updateDraftApi(QString draftId, QString body,
                                                    std::optional<QStringList> uploadIds,
                                                    std::optional<QString> replyToId,
                                                    std::optional<QString> scheduledAt);
    QCoro::Task<std::optional<bool>> sendDraftApi(QString draftId, QString body,
                                                  std::optional<QString> replyToId,
                                                  std::optional<QString> scheduledAt,
                                                  std::optional<QStringList> uploadIds);

    // ---- the actions on each report (report_detail_page_actions.cpp) ----
    ChatReportMessageBubble::Params bubbleParamsFor(const ChatMessage& report);
    void openActionSheet(const ChatMessage& report, QPoint anchor);
    void reactToReport(const ChatMessage& report, const QString& emoji);
    void showFullEmojiPicker(const ChatMessage& report, QPoint anchor);
    void showCommentPanel(const ChatMessage& report);
    void showEditHistoryPanel(const ChatMessage& report);
    QCoro::Task<void> deleteReport(QString messageId);
    QCoro::Task<void> forwardReport(QString messageId);
    QCoro::Task<void> shareInformation(ChatMessage report);
    void exportReportMarkdown(const QString& messageId);
    void translateReport(const ChatMessage& report, const QString& languageCode);
    void changeTranslationLanguage(const ChatMessage& report);
    void retryFailedReport(const QString& messageId);
    void discardFailedReport(const QString& messageId);
    void onMarkdownExportState(const MessageMarkdownExportState& next);

    ReportDetailPage& page_;
    ProviderContainer& container_;
    TimeSource& time_;
    QString slug_;
    bool isChatRoleParticipant_ = false;
    std::optional<Conversation> conversation_;
    // The conversation shown: the list's row, else the page's own.
    std::optional<Conversation> shown_;
    LifetimeGuard guard_;

    // Widgets.
    QStackedLayout* pageStack_ = nullptr;
    QWidget* loadingView_ = nullptr;
    QWidget* body_ = nullptr;
    QWidget* header_ = nullptr;
    QWidget* backButton_ = nullptr;
    QWidget* avatarHost_ = nullptr;
    QLabel* title_ = nullptr;
    QWidget* positionHost_ = nullptr;
    QWidget* searchButton_ = nullptr;
    QWidget* inviteButton_ = nullptr;
    QWidget* pendingHost_ = nullptr;
    QWidget* errorStrip_ = nullptr;
    QLabel* errorText_ = nullptr;
    QPushButton* errorDismiss_ = nullptr;
    ReportBodyArea* bodyArea_ = nullptr;
    QWidget* listLayerHost_ = nullptr;
    ChatOpacityFade* fade_ = nullptr;
    QStackedLayout* listLayer_ = nullptr;
    QWidget* listLoading_ = nullptr;
    EmptyStateView* emptyState_ = nullptr;
    ReportBodyArea* listHost_ = nullptr;
    PositionedList* list_ = nullptr;
    FloatingDatePill* datePill_ = nullptr;
    ScrollToLatestButton* scrollButton_ = nullptr;
    QWidget* dragOverlay_ = nullptr;
    QLabel* dropLabel_ = nullptr;
    QWidget* writeBarHost_ = nullptr;

    ItemScrollController scrollController_;
    ItemPositionsListener positionsListener_;
    QList<ChatDisplayItem> displayItems_;
    bool showLoader_ = false;
    MessageNotifier* messageNotifier_ = nullptr;
    std::unique_ptr<SeenDwellTracker> seenDwell_;
    std::optional<LastSeen> unreadAnchor_;
    bool unreadAnchorSettled_ = false;
    bool listBuiltOnce_ = false;
    bool isDragging_ = false;
    bool disposing_ = false;
    std::optional<ReportPageFacts> facts_;
    std::optional<MessageState> previousState_;
    std::optional<MessageMarkdownExportState> previousExport_;
    std::optional<QString> translationError_;
    QString headerSignature_;
    int rowFills_ = 0;
    int rowContextGeneration_ = 0;
    QHash<QString, QPointer<ChatPageMessageRow>> rowsById_;
    MessageListKeyboard* listKeys_ = nullptr;
    // Listeners of the current slug; replaced on a switch.
    std::vector<ProviderSubscription> slugListeners_;
    ProviderSubscription positionCard_;
};
