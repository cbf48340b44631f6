/*
 * Gathers in one object what the report page works with: the conversation's identity, the widgets,
 * the message list with its notifier, and earlier states kept for comparison. The object answers
 * the list's questions as its delegate and declares the page's actions, from layout to drafts, so
 * methods defined in separate source files share these members directly. Some delegate answers are
 * fixed here, others read a member or forward to a method. Work that waits for a reply is declared
 * as a QCoro task.
 */
#pragma once

// The report page's state, shared by the files that implement it; nothing else includes it.

#include "features/conversation/domain/entities/message_draft.h"
#include "features/conversation/presentation/chat/pages/chat_display_items.h"
#include "features/conversation/presentation/providers/message_markdown_export_notifier.h"
#include "features/conversation/presentation/providers/message_state.h"
#include "features/conversation/presentation/report/pages/report_detail_page.h"
#include "features/conversation/presentation/report/widgets/sub_report_side_sheet.h"
#include "features/conversation/presentation/widgets/bubble/avatar_prewarm_mixin.h"
#include "features/conversation/presentation/widgets/bubble/chat_report_message_bubble.h"
#include "features/conversation/presentation/widgets/message_list/message_list_delegate.h"
#include "features/conversation/presentation/widgets/mixins/conversation_list_badge_sync_mixin.h"
#include "features/conversation/presentation/widgets/mixins/message_list_refresh_sync_mixin.h"

#include "framework/async/time_source.h"
#include "framework/state/lifetime_guard.h"
#include "framework/state/provider_subscription.h"

#include <QCoroTask>
#include <QList>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

// Names are enough for the pointer members below and keep the widget headers out of this one; a
// source file that calls into one of these types includes its header itself.
class ChatOpacityFade;
class EmptyStateView;
class FloatingDatePill;
class MessageListView;
class MessageNotifier;
class QLabel;
class QPushButton;
class QStackedLayout;
class ReportBodyArea;
struct ConversationPermissionPolicy;

// The facts of the message state that rebuild the page: typing, syncing and the rest of
// the state do not.
struct ReportPageFacts {
    // Starts as the shape of an empty list, so default facts describe a page with no reports yet.
    MessageListShape listShape{MessageList()};
    std::optional<QString> error;
    bool hasMore = true;
    bool isJumped = false;
    bool isLoading = false;
    bool isSilentRefreshing = false;
    std::optional<LastSeen> lastSeen;

    static ReportPageFacts of(const MessageState& state);
    // The defaulted comparison covers each field, so a field added to this struct takes part in it
    // without further code. It also means that a field which changes often would make the facts
    // differ just as often.
    bool operator==(const ReportPageFacts&) const = default;
};

// One object plays four roles for the page: badge sync, refresh sync, avatar prewarming and list
// delegate. It is final and its members are public, since the page's source files work on them
// without accessors. It holds the page and the container by reference, so both must outlive it.
class ReportDetailPage::State final : public ConversationListBadgeSync,
                                      public MessageListRefreshSync,
                                      public AvatarPrewarmMixin,
                                      public MessageListDelegate {
public:
    static constexpr std::int64_t dwellMs = 300;
    // Handed to the list's scrollTo as std::chrono::milliseconds, so a jump is given 0.6 seconds.
    static constexpr std::int64_t jumpScrollMs = 600;
    static constexpr double draggingOpacity = 0.3;

    State(ReportDetailPage& page, ProviderContainer& container, QString slug,
          bool isChatRoleParticipant, std::optional<Conversation> conversation);
    // Has no inline body because listView_ is a unique_ptr to a class that this header merely
    // forward-declares, and deleting it needs the full definition.
    ~State() override;

    // ConversationListBadgeSync
    QString badgeSyncSlug() const override { return slug_; }
    ConversationListType badgeSyncListType() const override { return ConversationListType::report; }
    QObject* badgeSyncContext() const override;

    // MessageListDelegate
    QList<ChatDisplayItem> displayItems(const MessageList& messages) const override;
    // The second argument is ignored, so a report gets the same parameters whether the list passes
    // true or false.
    ChatReportMessageBubble::Params bubbleParams(const ChatMessage& message, bool) override {
        return bubbleParamsFor(message);
    }
    // Every report shows its reporter's avatar.
    bool showsAvatar(const QList<ChatDisplayItem>&, qsizetype) const override { return true; }
    QString listObjectName() const override;
    QMargins listPadding() const override { return QMargins(10, 10, 10, 10); }
    void raiseListOverlays() override;
    // Null until the pill has been created, which is why raiseListOverlays tests the pointer
    // before using it.
    FloatingDatePill* datePill() const override { return datePill_; }
    QWidget* readsAfterList() const override { return writeBarHost_; }
    // Can be null, as the member starts that way; the jump to a report ends at once in that case.
    MessageNotifier* messageNotifier() const override { return messageNotifier_; }
    std::optional<LastSeen> unreadMarker(const MessageState& state) const override;
    bool marksSeenNow(const MessageState& state) const override;
    bool followsNewestInJumpedWindow() const override { return true; }

    // ---- lifecycle, layout and header (report_detail_page.cpp) ----
    void buildUi();
    void listenToSources();
    QCoro::Task<void> runStartUp();
    void switchTo(QString slug, bool isChatRoleParticipant,
                  std::optional<Conversation> conversation);
    // The slug is a copy held by the coroutine, so it keeps its value across suspensions even if
    // slug_ is assigned meanwhile.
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
    // The role text is compared exactly, including case: "owner" matches, "Owner" does not.
    bool isOwner() const { return companyRole() == QLatin1String("owner"); }
    // An owner counts as a manager too: "owner" makes both checks true, "management" makes just
    // this one true. The role is read once, so both comparisons judge the same value.
    bool isManager() const {
        const QString role = companyRole();
        return role == QLatin1String("owner") || role == QLatin1String("management");
    }
    const MessageState& messageState() const override;
    QString viewerId() const override;
    QString viewerName() const;
    std::optional<int> fallbackUnreadCount() const;
    // The step runs later than the call, so whatever it relies on has to be tested inside it; the
    // jump to a report checks there that the list is still attached.
    void afterFrame(std::function<void()> step);
    QCoro::Task<void> showSearchSideSheet();
    void showPendingListSideSheet();

    // ---- the list (report_detail_page_list.cpp): the jump to a report ----
    void scrollToMessageById(const QString& messageId);
    QCoro::Task<void> scrollToMessageByIdTask(QString messageId);

    // ---- the editor and its callbacks (report_detail_page_editor.cpp) ----
    SubReportSideSheetParams newReportEditorParams(const std::optional<MessageDraft>& draft);
    SubReportSideSheetParams editReportEditorParams(const ChatMessage& report);
    // Both arguments are optional: called with none, there is no draft to start from and no
    // dropped files.
    void showSubReportSideSheet(std::optional<MessageDraft> draft = std::nullopt,
                                QList<QUrl> droppedFiles = {});
    void showEditMessageSideSheet(const ChatMessage& report);
    // Three outcomes are possible: true, false and no value. Testing the optional itself in an
    // `if` asks whether there is a value, so a result holding false would pass; read the bool
    // separately.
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
    // replyToId and scheduledAt have the same type and stand side by side, so swapping them at a
    // call still compiles.
    QCoro::Task<std::optional<bool>> updateDraftApi(QString draftId, QString body,
                                                    std::optional<QStringList> uploadIds,
                                                    std::optional<QString> replyToId,
                                                    std::optional<QString> scheduledAt);
    // The argument order differs from updateDraftApi: uploadIds comes last here instead of right
    // after the body.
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
    // Takes the whole report by value, so the coroutine keeps its own copy if the list changes
    // during a wait.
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
    FloatingDatePill* datePill_ = nullptr;
    QWidget* dragOverlay_ = nullptr;
    QLabel* dropLabel_ = nullptr;
    QWidget* writeBarHost_ = nullptr;

    // The report list: rows, scrolling, seen marking and the scroll-to-latest button.
    std::unique_ptr<MessageListView> listView_;
    // A plain pointer, unlike listView_ above, so destroying this member does not destroy the
    // notifier.
    MessageNotifier* messageNotifier_ = nullptr;
    bool isDragging_ = false;
    bool disposing_ = false;
    // Empty until facts are first stored. An empty optional never equals a ReportPageFacts value,
    // so a first comparison comes out as different even when the new facts are all defaults.
    std::optional<ReportPageFacts> facts_;
    std::optional<MessageState> previousState_;
    std::optional<MessageMarkdownExportState> previousExport_;
    std::optional<QString> translationError_;
    QString headerSignature_;
    // Listeners of the current slug; replaced on a switch.
    std::vector<ProviderSubscription> slugListeners_;
    ProviderSubscription positionCard_;
};
