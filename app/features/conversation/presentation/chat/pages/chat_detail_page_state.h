#pragma once

// The chat page's state, shared by the files that implement it; nothing else includes it.

#include "features/conversation/presentation/chat/pages/chat_detail_page.h"
#include "features/conversation/presentation/chat/pages/chat_display_items.h"
#include "features/conversation/presentation/chat/pages/chat_page_host.h"
#include "features/conversation/presentation/providers/message_state.h"
#include "features/conversation/presentation/widgets/bubble/avatar_prewarm_mixin.h"
#include "features/conversation/presentation/widgets/message_list/message_list_delegate.h"
#include "features/conversation/presentation/widgets/mixins/conversation_list_badge_sync_mixin.h"
#include "features/conversation/presentation/widgets/mixins/message_list_refresh_sync_mixin.h"

#include "framework/async/time_source.h"
#include "framework/state/provider_subscription.h"

#include <QCoroTask>
#include <QList>
#include <QSet>

#include <memory>
#include <optional>

class ChatMessageActions;
class ChatOpacityFade;
class ChatReportMessageBubble;
class ChatTypingIndicator;
class EditingPreviewWidget;
class FloatingDatePill;
class MessageInputWidget;
class RichTextController;
class MessageNotifier;
class ProviderContainer;
class MessageListView;
class QLabel;
class QStackedLayout;
class QVBoxLayout;
class ReplyPreviewWidget;
class ChatMessageArea;
struct ChatBubbleRowContext;

// The facts of the message state that rebuild the page; the typing users and the sync
// status are left out, so typing and syncing never rebuild it.
struct ChatPageListFacts {
    MessageListShape listShape{MessageList()};
    bool isLoading = false;
    bool isSilentRefreshing = false;
    bool hasMore = true;
    std::optional<QString> error;
    std::optional<LastSeen> lastSeen;
    bool jumped = false;
    MountOnly<std::optional<LastSeen>> effectiveLastSeen;

    static ChatPageListFacts of(const MessageState& state);
    bool operator==(const ChatPageListFacts&) const = default;
};

class ChatDetailPage::State final : public ConversationListBadgeSync,
                                    public MessageListRefreshSync,
                                    public ChatPageHost,
                                    public AvatarPrewarmMixin,
                                    public MessageListDelegate {
public:
    // The jump loader's delay and the flash's life.
    static constexpr std::int64_t jumpLoaderDelayMs = 350;
    static constexpr std::int64_t highlightClearMs = 1200;
    static constexpr std::int64_t flashMs = 1100;
    static constexpr std::int64_t jumpScrollMs = 600;
    // The landing waits this long at most for the jump's scroll animation.
    static constexpr std::int64_t jumpScrollWaitMs = 1200;
    static constexpr double draggingOpacity = 0.2;
    // The list's inset on every side; below, the typing row's height while it shows.
    static constexpr int listInset = 10;

    State(ChatDetailPage& page, ProviderContainer& container, Args args);
    ~State() override;

    // ChatPageHost
    QWidget* hostWidget() override;
    QString hostSlug() const override { return args_.slug; }
    std::optional<Conversation> hostConversation() const override;
    void scrollToMessageById(const QString& messageId) override;
    void focusComposer() override;

    // ConversationListBadgeSync
    QString badgeSyncSlug() const override { return args_.slug; }
    ConversationListType badgeSyncListType() const override;
    std::optional<QString> badgeSyncCollectionId() const override;
    QObject* badgeSyncContext() const override;

    // MessageListDelegate
    QList<ChatDisplayItem> displayItems(const MessageList& messages) const override;
    ChatReportMessageBubble::Params bubbleParams(const ChatMessage& message,
                                                 bool showAvatar) override;
    bool showsAvatar(const QList<ChatDisplayItem>& items, qsizetype k) const override;
    std::optional<QString> highlightedMessageId() const override { return highlightedId_; }
    QString listObjectName() const override;
    // The list's insets: the typing row, laid over the list's bottom edge, gets room below
    // the newest message while it shows.
    QMargins listPadding() const override;
    void raiseListOverlays() override;
    FloatingDatePill* datePill() const override { return datePill_; }
    QWidget* readsAfterList() const override;
    MessageNotifier* messageNotifier() const override { return messageNotifier_; }
    std::optional<LastSeen> unreadMarker(const MessageState& state) const override;
    bool marksSeenNow(const MessageState& state) const override;
    bool hasScrollTarget() const override { return deepLinkConsumed_; }
    bool anchorsOnLiveArrival() const override { return true; }
    bool holdsWindowPaging() const override { return jumpLanding_; }

    void switchTo(Args args);

    Args args_;

    // ---- lifecycle and layout (chat_detail_page.cpp) ----
    void buildUi();
    void listenToSources();
    void startOpening();
    QCoro::Task<void> runOpening();
    QCoro::Task<void> runSwitch(QString oldSlug);
    void onMessageState(const MessageState& next);
    void onEditingMessage(const std::optional<ChatMessage>& next);
    void refreshPage();
    void refreshHeader();
    void refreshBottomArea();
    // The composer's configuration from the conversation row.
    void refreshComposerParams();
    void refreshWatermark();
    void refreshOverlays();
    std::optional<int> fallbackUnreadCount() const;
    bool hasPendingDeepLinkTarget() const;
    const MessageState& messageState() const override;
    QString viewerId() const override;
    void showDragging(bool dragging);
    // Pops the page when it is its own, current route on a narrow window.
    void popIfCurrentRoute();
    // The other member of a private chat from the conversation's members; empty while
    // they load or when there is none.
    QString privatePeerId();
    void dropFiles(const QList<QUrl>& files);

    // ---- the list (chat_detail_page_list.cpp): the rows' context and the jumps ----
    ChatBubbleRowContext rowContext() const;
    void consumePendingScrollTarget();
    QCoro::Task<void> scrollToMessageByIdTask(QString messageId);
    void armJumpLoader();
    void disarmJumpLoader();
    void centreLandedMessage(int displayIndex);
    void flashHighlight(const QString& messageId);
    void applyHighlight(const std::optional<QString>& id);
    bool isListAttached() const;
    void afterFrame(std::function<void()> step);

    ChatDetailPage& page_;
    ProviderContainer& container_;
    TimeSource& time_;
    std::unique_ptr<ChatMessageActions> actions_;

    // Widgets.
    QStackedLayout* pageStack_ = nullptr;
    QWidget* loadingView_ = nullptr;
    QWidget* body_ = nullptr;
    QWidget* header_ = nullptr;
    QWidget* backButton_ = nullptr;
    QLabel* avatar_ = nullptr;
    QLabel* title_ = nullptr;
    QLabel* subtitle_ = nullptr;
    QWidget* subtitleHost_ = nullptr;
    QWidget* headerActions_ = nullptr;
    QWidget* errorStrip_ = nullptr;
    QLabel* errorText_ = nullptr;
    ChatMessageArea* messageArea_ = nullptr;
    QStackedLayout* messageLayer_ = nullptr;
    QWidget* messageLayerHost_ = nullptr;
    ChatOpacityFade* messageLayerFade_ = nullptr;
    QWidget* listLoading_ = nullptr;
    QWidget* emptyState_ = nullptr;
    QWidget* listHost_ = nullptr;
    FloatingDatePill* datePill_ = nullptr;
    QWidget* jumpSkeleton_ = nullptr;
    ChatTypingIndicator* typing_ = nullptr;
    QWidget* watermark_ = nullptr;
    QWidget* syncPill_ = nullptr;
    QWidget* pinnedBanner_ = nullptr;
    QWidget* dragOverlay_ = nullptr;
    QVBoxLayout* bottomArea_ = nullptr;
    QWidget* bannedNotice_ = nullptr;
    QWidget* selectionBar_ = nullptr;
    ReplyPreviewWidget* replyPreview_ = nullptr;
    EditingPreviewWidget* editPreview_ = nullptr;
    MessageInputWidget* composer_ = nullptr;
    // The expanded editor's document, owned by the page.
    RichTextController* composerRichText_ = nullptr;

    // The message list: rows, scrolling, seen receipts and the scroll-to-latest button.
    std::unique_ptr<MessageListView> listView_;
    MessageNotifier* messageNotifier_ = nullptr;
    bool deepLinkConsumed_ = false;
    bool isDraggingFiles_ = false;
    bool jumpLanding_ = false;
    TimeSource::TimerId highlightTimer_ = 0;
    TimeSource::TimerId jumpLoaderTimer_ = 0;
    std::optional<ChatPageListFacts> facts_;
    std::optional<MessageState> previousState_;
    std::optional<Conversation> conversation_;
    std::optional<ChatMessage> editing_;
    bool disposing_ = false;
    bool selectionActive_ = false;

    std::optional<QString> highlightedId_;
    QSet<QString> buzzHighlightedIds_;
    QString presencePeer_;
    ProviderSubscription presenceDriver_;
    // The private chat's members, kept loaded while the header shows the peer.
    QString membersSlug_;
    ProviderSubscription membersWatch_;
    std::optional<QString> translationError_;
    // Listeners of the current slug; replaced on a switch.
    std::vector<ProviderSubscription> slugListeners_;
};
