#pragma once

#include "base_repositories/api/transient_fault.h"
#include "core/types/message_expiry.h"
#include "core/types/result.h"
#include "features/attachment/domain/entities/uploaded_file.h"
#include "features/conversation/domain/entities/message_cursor.h"
#include "features/conversation/presentation/providers/message_state.h"
#include "framework/async/time_source.h"
#include "framework/state/lifetime_guard.h"

#include <QCoroTask>
#include <QHash>
#include <QJsonValue>
#include <QMetaObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class AttachmentAutoDownloadService;
class ChannelSubscriptionSlot;
class ReverbService;
struct OneShotGate;
class ChatMessageModel;
struct SocketNewMessage;
class CheckMessagesUseCase;
class EditMessageUseCase;
class GetMessagesUseCase;
class MessageRepository;
class QObject;
class SendMessageUseCase;
class SyncMessagesUseCase;
struct MessageListResponse;
struct MessageSyncResponseModel;

// One conversation's message list and its operations; one per slug for the life of the
// session (messageListProvider). Everything runs on the UI thread; after every wait an
// operation whose notifier is gone stops without touching anything of it.
//
// The list opens from the cache (the newest 200 rows and the failed sends of the outbox),
// then catches up with the server by check-then-sync: a whisper on the socket (or the HTTP
// check when it cannot go out or is not answered within 5 s), delta pages drained into the
// cache and the list repainted from it, or the newest page when the server says reset or
// the conversation is too far behind.
class MessageNotifier {
public:
    static constexpr char logName[] = "MessageNotifier";
    static constexpr char anchorLogName[] = "UnreadAnchorDiag";

    static constexpr int cachePaintLimit = 200;
    static constexpr int pageSize = 15;
    static constexpr int keptAfterLeave = 50;
    static constexpr std::int64_t directoryWaitMs = 2000;
    static constexpr std::int64_t checkReplyWaitMs = 5000;
    static constexpr std::int64_t drainContinuationMs = 1000;
    static constexpr int drainPageCap = 20;
    static constexpr int syncPageLimit = 100;
    static constexpr int maxDeltaRetries = 4;
    static constexpr std::int64_t typingExpiryMs = 6000;

    struct Dependencies {
        std::shared_ptr<GetMessagesUseCase> getMessages;
        std::shared_ptr<SendMessageUseCase> sendMessage;
        std::shared_ptr<EditMessageUseCase> editMessage;
        std::shared_ptr<CheckMessagesUseCase> checkMessages;
        std::shared_ptr<SyncMessagesUseCase> syncMessages;
        std::shared_ptr<MessageRepository> repository;
        QString slug;
        // May be absent: nothing is downloaded automatically.
        std::shared_ptr<AttachmentAutoDownloadService> autoDownloader;
        std::optional<QString> currentUserAvatar;
        std::optional<QString> currentUserId;
        std::optional<QString> currentUserName;
        // Whether the conversation's permission policy allows attachment downloads, asked
        // at the time of use.
        std::function<bool()> autoDownloadAllowed;
        // Records the slug of a message check that awaits its socket reply.
        std::function<void(const QString& slug)> announcePendingCheck;
        // Every timer and "now"; the provider passes the container's.
        TimeSource* time = nullptr;
        // The jitter of the catch-up retries.
        RandomDraw randomDraw;
    };

    // Subscribes to the repository's member-directory refreshes of this slug and starts
    // loading page 1 at once.
    explicit MessageNotifier(Dependencies dependencies);
    virtual ~MessageNotifier();
    MessageNotifier(const MessageNotifier&) = delete;
    MessageNotifier& operator=(const MessageNotifier&) = delete;

    const MessageState& state() const { return state_; }
    const QString& slug() const { return deps_.slug; }

    // Told of every state change (the provider forwards them to its readers).
    void setStateListener(std::function<void(const MessageState&)> listener) {
        stateListener_ = std::move(listener);
    }

    // ---- loading ----

    // The one entry point for opening and refreshing: page 1 (cache first, then the
    // check-then-sync) or `page`; `refresh` reloads from page 1, `silent` keeps the loading
    // indicator off. While a load runs, refreshes fold into one that follows it.
    virtual QCoro::Task<void> loadMessages(std::optional<int> page = {}, bool refresh = false,
                                           bool silent = false);
    // Older messages, from the cache before the server, 15 at a time. The page passes
    // `fromScrollEdge` when the oldest visible row is near the end of the list.
    QCoro::Task<void> loadMoreMessages(bool fromScrollEdge = false);
    void resumeOlderPaging() { olderPagingPaused_ = false; }
    // Keeps the newest 50 when the page is left.
    void trimToRecent();
    // After the caches were cleared: keeps only the own unsent messages, returns to the
    // tail and reloads.
    virtual QCoro::Task<void> reloadAfterCacheClear();
    // Pages older messages in until the message is loaded; false when it cannot be.
    QCoro::Task<bool> ensureMessageLoaded(QString messageId);
    // Whether the notifier holds the message or is already handling it.
    virtual bool knowsMessage(const QString& id) const;

    // ---- check and catch-up ----

    QCoro::Task<void> requestMessageCheck();
    // A check reply that came back on the socket for this conversation.
    virtual QCoro::Task<void> applySocketCheckResult(MessageCheckResult result);
    // "Tap to retry".
    QCoro::Task<void> retryMessageSync();

    // ---- sending and editing ----

    struct SendOptions {
        // Shown while the upload-backed row is sending.
        std::optional<QList<UploadedFile>> attachmentPreviews;
        MessageExpiry expiry;
        std::shared_ptr<const ChatMessage> replyTo;
        std::optional<QStringList> spotlightUploadIds;
    };
    // Shows the message at once as a sending row with a temporary id, then the server's
    // message in its place; a failure marks the row failed and keeps it in the outbox.
    // True when the server took it (or its echo already replaced the row).
    QCoro::Task<bool> sendMessage(QString text, MessageType type,
                                  std::optional<QStringList> uploadIds = {},
                                  SendOptions options = {});
    QCoro::Task<void> retryMessage(QString tempId);
    void dismissFailedMessage(const QString& tempId);
    // Not optimistic: the row changes when the server's edited message arrives. A second
    // edit while one runs is dropped.
    QCoro::Task<void> editMessage(QString messageId, QString text,
                                  std::optional<QStringList> uploadIds = {},
                                  std::optional<QStringList> removeUploadIds = {});
    void clearError();
    void applyEditedMessage(const ChatMessageModel& message);
    // Replaces the loaded row of the message's id in place; nothing when none is loaded.
    void updateMessageLocally(const ChatMessage& message);

    // The list with the message at its chronological place (binary search; at the tail no
    // copy of the list), or the same list when its id is already there.
    static MessageList addNewMessageSorted(const MessageList& messages, const ChatMessage& message);
    static qsizetype sortedInsertIndex(const MessageList& messages, const ChatMessage& message);
    // The message before the first unseen incoming one of a chronological list; none when
    // that is the first or there is none.
    static std::optional<LastSeen> deriveLastSeenFromCache(const QList<ChatMessage>& messages);
    static std::optional<LastSeen> deriveLastSeenFromCache(const MessageList& messages);

    // ---- reactions, deletion, forwarding, full bodies ----

    // Shown at once and rolled back when the server refuses; the same reaction again
    // removes it.
    QCoro::Task<void> reactMessage(QString type, QString messageId, QString userId,
                                   QString userName);
    // Not optimistic: the row becomes a tombstone after the server's answer.
    QCoro::Task<bool> deleteMessage(QString messageId);
    void markMessageDeletedLocally(const QString& messageId);
    QCoro::Task<QStringList> deleteMessages(QStringList messageIds);
    QCoro::Task<bool> forwardMessage(QString messageId, QString targetSlug);
    QCoro::Task<bool> forwardMessages(QStringList messageIds, QString targetSlug);
    QCoro::Task<void> seeMoreMessage(QString messageId);
    void applyOwnPinChange(bool isPinned, const QString& messageId);

    // ---- seen receipts ----

    // After a visible message's dwell: marks it and every older unseen incoming message
    // seen and sends one receipt, retried after 1, 2 and 4 s.
    QCoro::Task<void> markSeenIfNeeded(QString messageId);
    // The jump to the newest message: the newest unseen incoming message and everything
    // before it; one attempt.
    QCoro::Task<void> seenMessage();
    // A MessageSeen event of the conversation's channel.
    void handleMessageSeen(const QJsonValue& payload);
    // Whether a receipt for the message was emitted and not given up.
    bool seenReceiptEmitted(const QString& messageId) const {
        return emittedSeenIds_.contains(messageId);
    }

    // ---- unread anchor ----

    // The conversation list's badge before the messages arrive; `arm` opens the list at
    // the first unread message on the next refresh.
    void seedUnreadCount(std::optional<int> count, bool arm);
    // Opens a window of server pages around the message. With `anchorMarker` the window is
    // the unread position and a missing target is no error.
    QCoro::Task<void> jumpToMessage(QString messageId, std::optional<LastSeen> anchorMarker = {},
                                    std::optional<int> seed = {});
    // The next newer or older page of the window.
    QCoro::Task<void> loadWindowPage(bool newer);
    QCoro::Task<void> exitJumpToTail();

    // ---- conversation channel ----

    // A NewMessage event of the conversation's channel: the echo of an own send, or a
    // message of another member to insert (after fetching its detail when slim).
    void handleNewMessage(const QJsonValue& payload);
    // A NewMessage payload read into its message, or why it could not be. Reading touches
    // nothing but the payload, so the socket reads a big one off the UI thread. A payload
    // that is not an object is left unread: the handler decodes and reports it.
    struct NewMessageReading {
        std::shared_ptr<const SocketNewMessage> parsed;
        std::optional<QString> error;
    };
    static NewMessageReading readNewMessage(const QJsonValue& payload);
    void handleNewMessage(const QJsonValue& payload, NewMessageReading reading);
    void addIncomingMessage(const ChatMessageModel& message);
    void handleMessageModified(const QJsonValue& payload);
    void handleMessageReacted(const QJsonValue& payload);
    void handleMessageDeleted(const QJsonValue& payload);
    void handlePinChanged(const QJsonValue& payload);
    // A "client-user-typing" whisper. `frameUserId` is the sender the socket server put on
    // the relayed frame, none when the frame carried none: a whisper that names someone
    // else in its payload is ignored.
    void handleUserTyping(const QJsonValue& payload, const std::optional<QString>& frameUserId);

    // Binds the events above on "presence-chat.<slug>"; a second call while subscribed or
    // subscribing does nothing.
    QCoro::Task<bool> subscribeToChannel(std::shared_ptr<ReverbService> reverb);
    // Stops the catch-up timers and releases the channel; an opening under way is dropped.
    void unsubscribeFromChannel();

protected:
    void setState(MessageState next);
    void update(const MessageStateChanges& changes) { setState(state_.copyWith(changes)); }
    const Dependencies& dependencies() const { return deps_; }
    TimeSource& time() const { return *deps_.time; }

private:
    // loading
    QCoro::Task<void> runLoad(std::optional<int> page, bool refresh, bool silent);
    void settleOlderPage(const MessageListResponse& reply, bool refresh);
    QCoro::Task<void> drainPendingResync();
    QCoro::Task<void> repaintMessagesFromCache(bool retireSeed = false, bool settleLoading = true);
    void resetToEmptyTail(MessageList messages);
    QCoro::Task<std::optional<QDateTime>> autoDownloadCatchUpFloor(MessageCursor cursor);
    void autoDownload(const QList<ChatMessage>& messages);
    QCoro::Task<void> rehydrateAfterDirectoryRefresh();

    // check and catch-up
    void armMessageCheckFallback();
    QCoro::Task<void> refreshViaMessageDeltaSync();
    QCoro::Task<void> runMessageDeltaSync();
    QCoro::Task<void> applyMessageCheckResult(MessageCheckResult result, MessageCursor cursor);
    QCoro::Task<void> reconcileWithCheck(MessageCheckResult result, MessageCursor cursor);
    QCoro::Task<void> drainMessageDeltaPages(MessageCursor cursor, bool openingLoad);
    void armDrainContinuation();
    void armDeltaRetry();
    void settleMessageDelta(const QString& error);
    QCoro::Task<void> fullPageOneRefresh(bool replaceCache = false);
    QCoro::Task<void> drainDeferredRefresh();
    void setSyncStatus(MessageSyncStatus status);

    // unread boundary helpers shared by the newest-page settles
    static bool unreadBoundaryLoaded(const MessageList& messages,
                                     const std::optional<LastSeen>& marker);
    struct Deepened {
        bool hasMore = false;
        QList<ChatMessage> messages;
        int nextPage = 1;
    };
    QCoro::Task<Deepened> deepenToUnreadBoundary(std::optional<LastSeen> marker, int nextPage,
                                                 QList<ChatMessage> messages, bool hasMore);
    QList<ChatMessage> reconcileDeepenGap(const QList<ChatMessage>& fetched,
                                          const QSet<QString>& idsBefore) const;
    static MessageList withCarriedOptimistic(const MessageList& messages,
                                             const MessageList& current);
    void scheduleUnreadAnchor(const MessageList& messages, const std::optional<LastSeen>& marker,
                              bool serverMarker, std::optional<int> seed);
    QCoro::Task<void> openAtFirstUnreadIfOutOfReach(MessageList messages,
                                                    std::optional<LastSeen> marker,
                                                    bool serverMarker, std::optional<int> seed);
    QCoro::Task<Result<MessageListResponse>> fetchWindowPage(std::optional<int> page,
                                                             std::optional<QString> around);
    // Whether it handled the newer page.
    QCoro::Task<bool> repairNewerWindowPage();
    void logUnreadAnchorDiag(const std::optional<LastSeen>& marker, const MessageList& messages,
                             const char* phase) const;
    void startTask(QCoro::Task<void> task);

    // sending
    MessageList
    replaceMessageById(const QString& id,
                       const std::function<ChatMessage(const ChatMessage&)>& transform) const;
    void cacheWriteThrough(const ChatMessageModel& message);
    bool markSendFailed(const QString& error, const ChatMessage& optimistic, const QString& tempId);
    void persistFailedSend(const ChatMessage& row);
    void markRetryFailed(const QString& tempId, const QString& error);

    // seen
    void cascadeSeenLocally(const SeenBy& receipt, const ChatMessage& target);
    static ChatMessage graftSelfReceipt(const ChatMessage& message, const SeenBy& receipt);
    QCoro::Task<void> emitSeenWithRetry(int attempt, ChatMessage message);
    void scheduleSeenRetry(int attempt, const ChatMessage& message);
    void addEmitted(const QString& id);
    SeenBy selfReceipt() const;
    void cancelSeenRetry(const QString& id);

    // reactions and refetches
    QCoro::Task<void> applyReaction(bool isAdd, QString type, QString messageId, QString reactionId,
                                    QString userId);
    QCoro::Task<void> hydrateFromDetail(QString messageId);
    void setReactionsLocally(const ChatMessage& row, QList<MessageReaction> reactions);

    // channel
    bool replaceSendingRowWithEcho(const ChatMessageModel& echo);
    bool healFailedSendWithEcho(const ChatMessageModel& echo);
    QCoro::Task<void> insertWhenDetailReady(ChatMessageModel message, bool needsDetail);
    QCoro::Task<ChatMessageModel> hydrateIncomingSlim(ChatMessageModel message);
    QCoro::Task<ChatMessageModel> fetchIncomingDetail(ChatMessageModel message);
    QCoro::Task<void> resolveAndUpsertTypingUser(QString userId);
    void upsertTypingUser(const TypingUser& user);
    void removeTypingUser(const QString& userId);

    Dependencies deps_;
    MessageState state_;
    std::function<void(const MessageState&)> stateListener_;
    QMetaObject::Connection directorySubscription_;
    // Bounds every timer of this notifier: destroyed first, so none fires into a dead one.
    std::unique_ptr<QObject> timerContext_;

    // loading; jumps wait for the running load through loadWaiters_
    bool loadRunning_ = false;
    std::vector<std::shared_ptr<OneShotGate>> loadWaiters_;
    bool pendingResync_ = false;
    bool pendingResyncSilent_ = false;
    bool olderPagingPaused_ = false;
    bool openingLoad_ = false;
    bool anchorRequested_ = false;
    bool anchorPending_ = false;
    QSet<QString> newWhileJumpedIds_;
    int tailShifts_ = 0;

    // check and catch-up
    bool checkInFlight_ = false;
    TimeSource::TimerId checkFallbackTimer_ = 0;
    bool deltaRunning_ = false;
    bool deferredRefresh_ = false;
    std::optional<LastSeen> checkLastSeen_;
    int deltaRetryAttempts_ = 0;
    TimeSource::TimerId deltaRetryTimer_ = 0;
    int cappedPasses_ = 0;
    TimeSource::TimerId drainContinuationTimer_ = 0;

    // sending: sends and retries waiting for the server; shared with them, so one that
    // outlives the notifier counts down harmlessly
    std::shared_ptr<int> sendsInFlight_ = std::make_shared<int>(0);

    // seen: receipts emitted, oldest first (at most 500), and their retry timers
    QStringList emittedSeenIds_;
    QHash<QString, TimeSource::TimerId> seenRetryTimers_;
    std::optional<QDateTime> seededAt_;

    // refetches of one message, coalesced
    QSet<QString> hydratingIds_;
    QSet<QString> rehydrateIds_;

    // channel
    std::unique_ptr<ChannelSubscriptionSlot> channelSlot_;
    QHash<QString, TimeSource::TimerId> typingTimers_;
    QSet<QString> pendingInsertIds_;
    QSet<QString> deletedMidFetchIds_;

    // Last: ends every running operation's token before the members above go.
    LifetimeGuard guard_;
};
