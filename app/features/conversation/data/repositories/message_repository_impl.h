/*
 * Declares the message store of a chat client, which joins a remote source, local caches and a
 * socket behind one coroutine interface. Reads come back as pages or cached lists, and names and
 * avatars are filled in from a member directory that is memoised for a short time. A check can go
 * out as a socket event, in which case its answer does not come back through the sending call, or
 * over HTTP, where it does. Coroutines share the memo, the in-flight loads, the running repairs
 * and the seen timers, so these may change across any suspension. Work started without waiting has
 * to test a lifetime token before it touches the object again.
 */
#pragma once

#include "features/conversation/data/datasources/sync_page_sizer.h"
#include "features/conversation/data/models/mentionable_user_model.h"
#include "features/conversation/domain/repositories/message_repository.h"
#include "framework/async/time_source.h"
#include "framework/state/lifetime_guard.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QSet>

#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <vector>

// Forward declarations are enough here because the data sources and the socket service are held
// through shared_ptr, which accepts an incomplete type until an object is created or used.
class MentionableUsersLocalDataSource;
class MessageLocalDataSource;
class MessageRemoteDataSource;
class PinnedMessagesLocalDataSource;
class ReverbService;
struct MentionableUsersSyncResponseModel;

// A conversation's member directory: user id to name and avatar.
using MemberDirectory = QHash<QString, MemberIdentity>;

// The message repository. Its operations are defined in three files: pages, caches and
// check-then-sync here (message_repository_impl.cpp), the member directory and the
// mentionable users (message_repository_impl_members.cpp), message actions
// (message_repository_impl_actions.cpp) and pinned messages
// (message_repository_impl_pinned.cpp).
class MessageRepositoryImpl final : public MessageRepository,
                                    public std::enable_shared_from_this<MessageRepositoryImpl> {
public:
    static constexpr char logName[] = "MessageRepository";
    static constexpr int windowPageSize = 15;
    // Each check has two texts, so a log or failure tells a missing user id, where no private
    // channel can be named, from a socket that did not take the event.
    static constexpr char checkNoUser[] = "Message check not sent — no user id";
    static constexpr char checkNotSent[] = "Message check not sent — socket unavailable";
    static constexpr char mentionableCheckNoUser[] = "Mentionable check not sent — no user id";
    static constexpr char mentionableCheckNotSent[] =
        "Mentionable check not sent — socket unavailable";
    static constexpr char fetchMentionableFailed[] = "Failed to fetch mentionable users";
    // In microseconds, unlike seenAckTimeoutMs: 5'000'000 µs is 5000 ms, or 5 s. QDateTime
    // differences come in milliseconds, so convert before comparing an age with this value.
    static constexpr qint64 directoryMemoMicros = 5'000'000;
    // Limits how many pages one drain may read. Callers can share a load, so a drain without an
    // end would hold up everyone waiting on it, not just the first caller.
    static constexpr int mentionableDrainPageCap = 50;
    // The Unix epoch as ISO 8601 text in UTC. Used as a `since`, it lies before any row stamped
    // after 1970, so no such row is too old to count.
    static constexpr char mentionableSeedSince[] = "1970-01-01T00:00:00Z";

    // `reverb` null: client events are never sent (checks and seen marks fall back to
    // HTTP). `time` gives "now" for cache times and the directory memo and runs the timers.
    MessageRepositoryImpl(std::shared_ptr<MessageRemoteDataSource> remote,
                          std::shared_ptr<MessageLocalDataSource> local,
                          std::shared_ptr<MentionableUsersLocalDataSource> mentionableLocal,
                          std::shared_ptr<ReverbService> reverb,
                          std::shared_ptr<PinnedMessagesLocalDataSource> pinnedLocal,
                          TimeSource& time);
    // Members are destroyed in reverse order of declaration, so lifetime_, the last data member,
    // goes first and its tokens end before the caches and the timer context are torn down. A data
    // member added after lifetime_ would break that order.
    ~MessageRepositoryImpl() override;

    // A copy would share the data sources but need its own timers, in-flight loads and lifetime.
    // Declaring the copy operations deleted also means no move operations are generated, so the
    // address stays fixed for work that refers to it. Instances must be owned by a shared_ptr, or
    // shared_from_this() throws std::bad_weak_ptr.
    MessageRepositoryImpl(const MessageRepositoryImpl&) = delete;
    MessageRepositoryImpl& operator=(const MessageRepositoryImpl&) = delete;

    // ---- pages, cache and check-then-sync ----
    QCoro::Task<Result<MessageListResponse>>
    getMessageList(std::optional<QString> slug, std::optional<int> page, std::optional<int> perPage,
                   std::optional<QString> content, std::optional<QString> fileName,
                   std::optional<QString> link, bool search, QStringList type) override;
    // Parameters of the coroutines are taken by value on purpose: the frame keeps its own copy,
    // while a reference could dangle once the caller's temporary is gone after the first
    // suspension. loadMessagePage accepts the arguments of this call and of getMessageList
    // together. Several of its parameters are adjacent optional strings, so two swapped arguments
    // still compile.
    QCoro::Task<Result<MessageListResponse>>
    getMessageWindowPage(QString slug, std::optional<int> page, std::optional<int> perPage,
                         std::optional<QString> around) override;
    // Returns a bare list instead of a Result, so an empty list carries no reason with it. Callers
    // can't read it as proof that the conversation has no messages.
    QCoro::Task<QList<ChatMessageModel>>
    getCachedMessages(std::optional<QString> currentUserId, int limit, QString slug,
                      std::optional<QDateTime> before) override;
    QCoro::Task<void> cacheMessages(QList<ChatMessageModel> messages, QString slug) override;
    QCoro::Task<void> cacheReconciledMessage(ChatMessageModel message, QString slug) override;
    QCoro::Task<void> clearCachedConversation(QString slug) override;
    // An empty optional means there is no cursor to continue from, which callers must keep apart
    // from a cursor that is present but old.
    QCoro::Task<std::optional<MessageCursor>> getCachedMessageCursor(QString slug) override;
    QCoro::Task<void> persistMessageSyncCursor(MessageCursor cursor, QString slug) override;
    QCoro::Task<void> clearMessageSyncCursor(QString slug) override;
    QCoro::Task<Result<MessageCheckResult>> checkMessages(std::optional<QString> since,
                                                          QString slug) override;
    // Success says that the event was sent, not what the check found; checkMessages is the variant
    // that returns the MessageCheckResult itself. The user id is needed because the event travels
    // on that user's private channel.
    QCoro::Task<Result<bool>> sendMessageCheck(std::optional<QString> since, QString slug,
                                               std::optional<QString> userId) override;
    // Mind the argument order: here `sinceId` comes before `slug` and `updatedSince` after it,
    // while syncMessagesInBackground takes `slug`, `since`, `sinceId`. The types are so alike that
    // a mix-up may compile.
    QCoro::Task<Result<MessageSyncResponseModel>>
    syncMessages(int limit, std::optional<QString> sinceId, QString slug,
                 std::optional<QString> updatedSince) override;
    // The background variants return a BackgroundFetch instead of a Result, so a catch-up can tell
    // kinds of fault apart where a Result carries a failure for display.
    QCoro::Task<BackgroundFetch<MessageListResponse>>
    fetchNewestPageInBackground(QString slug) override;
    QCoro::Task<BackgroundFetch<MessageCheckResult>>
    checkMessagesInBackground(std::optional<QString> since, QString slug) override;
    // Takes no limit, unlike syncMessages, so the page size has to be settled inside the
    // repository.
    QCoro::Task<BackgroundFetch<MessageSyncResponseModel>>
    syncMessagesInBackground(QString slug, std::optional<QString> since,
                             std::optional<QString> sinceId) override;
    // Ends the lifetime guard while the object may still be held by other shared_ptr owners.
    // Unwaited work that resumes later finds its token ended and must leave the members alone.
    void dispose() override;

    // ---- message actions ----
    QCoro::Task<Result<ChatMessageModel>>
    sendMessage(std::optional<int> autoDeleteSeconds, QString message, MessageType messageType,
                std::optional<QString> replyToId, QString slug,
                std::optional<QStringList> spotlightUploadIds,
                std::optional<QStringList> uploadIds) override;
    QCoro::Task<Result<ChatMessageModel>>
    editMessage(QString message, QString messageId, std::optional<QStringList> removeUploadIds,
                QString slug, std::optional<QStringList> uploadIds) override;
    QCoro::Task<Result<ChatMessageModel>> getMessageDetail(QString messageId,
                                                           QString slug) override;
    QCoro::Task<Result<ChatMessageModel>> seeMoreMessage(QString messageId, QString slug) override;
    QCoro::Task<Result<bool>> deleteMessage(QString messageId) override;
    QCoro::Task<Result<QStringList>> deleteMessagesBulk(QStringList messageIds) override;
    QCoro::Task<Result<ChatMessageModel>> forwardMessage(QString messageId,
                                                         QString targetSlug) override;
    QCoro::Task<Result<QStringList>> forwardMessagesBulk(QStringList messageIds,
                                                         QString targetSlug) override;
    QCoro::Task<Result<ChatMessageModel>> reactMessage(QString type, QString messageId,
                                                       QString slug) override;
    QCoro::Task<Result<ChatMessageModel>> removeReaction(QString messageId, QString reactionId,
                                                         QString slug) override;
    // `added` selects between putting the reaction in and taking it out. The four strings after it
    // share one type, so their order is the caller's responsibility.
    QCoro::Task<void> cacheReaction(bool added, QString type, QString messageId, QString reactionId,
                                    QString userId) override;
    QCoro::Task<Result<BuzzResult>> buzzMessage(QString messageId, QStringList userIds) override;
    // `readerId` may be absent, and then the socket route can't be used because it has no private
    // channel to send on. `seenUpTo` covers a range: messages up to that time are marked in the
    // cache, not just `messageId`.
    QCoro::Task<Result<bool>> seenMessage(QString messageId, std::optional<QString> readerId,
                                          QDateTime seenUpTo, QString slug) override;
    QCoro::Task<void> cacheSeenBy(QStringList messageIds, SeenBy seenBy, QString slug) override;
    // A plain function, not a coroutine, so it finishes before the caller goes on and no other
    // coroutine on the same thread can run in between.
    void confirmSeenAck(QStringList messageIds) override;
    QCoro::Task<Result<CommentResponse>> createComment(QString content, QString messageId,
                                                       QString slug) override;
    QCoro::Task<Result<CommentResponse>> editComment(QString commentId, QString content,
                                                     QString messageId) override;
    QCoro::Task<Result<CommentResponse>> reactComment(QString commentId, QString messageId,
                                                      QString type) override;
    // There are three outcomes to handle: a Failure, a Success holding the updated comment, and a
    // Success holding nullopt. Test the inner optional before reading it, even after a Success.
    QCoro::Task<Result<std::optional<CommentResponse>>>
    removeCommentReact(QString commentId, QString messageId, QString reactionId) override;
    QCoro::Task<Result<bool>> deleteComment(QString commentId, QString messageId) override;
    QCoro::Task<Result<QList<CommentResponse>>> getComments(QString messageId,
                                                            QString slug) override;
    QCoro::Task<Result<bool>> startAutoDelete(QString messageId) override;
    QCoro::Task<Result<bool>> autoDelete(QString messageId) override;
    QCoro::Task<Result<QList<EditLogEntry>>> getEditLogs(QString messageId) override;
    // Works on ChatMessage, not ChatMessageModel, as an unsent message has no server JSON to
    // carry. The caller supplies the sender's id, name and avatar.
    QCoro::Task<QList<ChatMessage>> getPendingSends(std::optional<QString> avatar, QString userId,
                                                    QString userName, QString slug) override;
    QCoro::Task<void> savePendingSend(ChatMessage message, QString slug) override;
    // Takes the temporary id alone, without a slug, so temporary ids must not repeat between
    // conversations.
    QCoro::Task<void> removePendingSend(QString tempId) override;

    // ---- member directory and mentionable users ----
    QCoro::Task<void> warmMemberDirectory(QString slug) override;
    QCoro::Task<QList<ChatMessageModel>> hydrateMessages(QList<ChatMessageModel> messages,
                                                         QString slug) override;
    // A separate overload is needed because QList<ChatMessageModel> does not convert to
    // QList<ChatMessage>, however the two element types are related.
    QCoro::Task<QList<ChatMessage>> hydrateMessages(QList<ChatMessage> messages,
                                                    QString slug) override;
    QCoro::Task<std::optional<MemberIdentity>> resolveMember(QString slug, QString userId) override;
    // The object belongs to the repository through directoryRefreshes_, so the reference must not
    // be kept beyond the repository's life.
    MemberDirectoryRefreshes& directoryRefreshes() override;
    QCoro::Task<Result<QList<MentionableUser>>> getMentionableUsers(QString slug) override;
    QCoro::Task<QList<MentionableUser>> getCachedMentionableUsers(QString slug) override;
    QCoro::Task<std::optional<MentionableUsersCursor>>
    getCachedMentionableUsersCursor(QString slug) override;
    QCoro::Task<Result<bool>> sendMentionableUsersCheck(std::optional<QString> since, QString slug,
                                                        std::optional<QString> userId) override;
    // Second half of the socket check: sendMentionableUsersCheck only reports that the question
    // went out, and the answer that arrives later is handed in here together with its slug.
    QCoro::Task<Result<QList<MentionableUser>>>
    applyMentionableUsersCheckResult(MentionableUsersCheckResult result, QString slug) override;

    // ---- pinned messages ----
    QCoro::Task<Result<ChatMessageModel>> pinMessage(QString messageId, QString slug) override;
    QCoro::Task<Result<ChatMessageModel>> unpinMessage(QString messageId, QString slug) override;
    QCoro::Task<Result<MessageListResponse>> getPinnedMessages(int page, QString slug) override;
    QCoro::Task<std::optional<PinnedMessagesPage>>
    getCachedPinnedMessages(std::optional<QString> currentUserId, QString slug) override;
    QCoro::Task<std::optional<QString>> getPinnedMessagesCursor(QString slug) override;
    QCoro::Task<void> savePinnedMessagesCursor(QString cursor, QString slug) override;
    QCoro::Task<void> removeCachedPinnedMessage(QString messageId, QString slug) override;
    QCoro::Task<Result<PinnedMessagesCheckResult>> checkPinnedMessages(std::optional<QString> since,
                                                                       QString slug) override;
    QCoro::Task<Result<bool>> sendPinnedListCheck(std::optional<QString> since, QString slug,
                                                  std::optional<QString> userId) override;
    // As with removeCommentReact, a Success may hold nullopt, so a sync that worked does not
    // guarantee a page.
    QCoro::Task<Result<std::optional<PinnedMessagesPage>>>
    syncPinnedMessages(std::optional<QString> currentUserId, std::optional<QString> since,
                       QString slug) override;

    // Diagnostics for tests: repairs and mentionable-user loads in flight.
    qsizetype directoryRepairsInFlight() const { return directoryHeals_.size(); }
    // Counts loads, not callers: three callers sharing one load give 1.
    qsizetype mentionableLoadsInFlight() const { return mentionableInFlight_.size(); }

protected:
    // The last directory built; one for the whole repository.
    struct DirectoryMemo {
        // QHash is implicitly shared, so handing out a copy is cheap and a reader keeps its
        // snapshot even if the memo is replaced while it is suspended.
        MemberDirectory directory;
        QDateTime builtAt;
        // Must match the requested slug before the memo is used, whatever its age. With a single
        // slot, reading A, then B, then A again within 5 s builds A twice, because B took its
        // place.
        QString slug;
    };

    // One mentionable-users load that every caller asking meanwhile shares.
    struct MentionableLoad {
        // Stays empty while the load runs. It has to be set before the waiters are resumed, as
        // they read their answer from here.
        std::optional<Result<QList<MentionableUser>>> result;
        // Coroutine handles do not own their frames. Each one must be resumed once at most, and
        // take the list out before resuming, since a resumed caller may run code that changes it.
        std::vector<std::coroutine_handle<>> waiters;
    };

    // ---- shared helpers (defined with the member directory) ----

    // The conversation's directory (memoised for 5 s); an empty one starts a repair.
    QCoro::Task<MemberDirectory> memberDirectory(QString slug);
    // Call it after a change to the members; otherwise readers can get the old names and avatars
    // until the 5 s memo runs out.
    void invalidateMemberDirectory(const QString& slug);
    // Names and avatars from `directory`; a model stays a model with its raw JSON.
    static ChatMessageModel hydrateMessage(const MemberDirectory& directory,
                                           const ChatMessageModel& message);
    static ChatMessage hydrateMessage(const MemberDirectory& directory, const ChatMessage& message);
    // Takes a directory that is already built, so a page of 15 messages needs one lookup of the
    // directory and not 15. Being static, it touches no repository state and can't suspend.
    static QList<ChatMessageModel> hydrateIdentities(const MemberDirectory& directory,
                                                     const QList<ChatMessageModel>& messages);
    // Hydrates a Success with the slug's directory; a Failure passes through.
    QCoro::Task<Result<ChatMessageModel>> hydrateResult(Result<ChatMessageModel> result,
                                                        QString slug);

    // ---- pages and check-then-sync ----
    QCoro::Task<Result<MessageListResponse>>
    loadMessagePage(std::optional<QString> around, bool cacheable, std::optional<int> page,
                    std::optional<int> perPage, std::optional<QString> slug,
                    std::optional<QString> content, std::optional<QString> fileName,
                    std::optional<QString> link, bool search, QStringList type);
    // The template has no body here, so it can be instantiated only where its definition is
    // visible. Calls from another source file would compile and then fail to link.
    template <typename T, typename Fetch>
    QCoro::Task<BackgroundFetch<T>> backgroundCall(QString slug, QString label, Fetch fetch);
    // Takes an exception_ptr because co_await is not allowed inside a catch block: the error can
    // be stored there and classified after the block has ended.
    static CatchUpFault faultOf(std::exception_ptr error);

    // ---- member directory internals ----
    void maybeAutoHealDirectory(const QString& slug);
    // directoryHeals_ holds the slug while this runs, which keeps a second repair of the same
    // conversation from starting. The slug must leave the set on failure too, or that conversation
    // could not be repaired again.
    QCoro::Task<void> autoHealDirectory(QString slug);
    // Gives two results: the returned string and the optional written through `avatar`, which the
    // caller owns.
    static QString senderAvatarFor(const MemberDirectory& directory, const ChatMessage& message,
                                   std::optional<QString>* avatar);
    static QList<SeenBy> resolveAudience(const QList<SeenBy>& own, const MemberDirectory& directory,
                                         const QStringList& ids);
    static QList<MessageMention> resolveMentions(const QList<MessageMention>& own,
                                                 const MemberDirectory& directory,
                                                 const QStringList& bodyIds);
    static QString fullMemberId(const MemberDirectory& directory, const QString& id);
    static QList<MessageReaction> resolveReactions(const MemberDirectory& directory,
                                                   const QList<MessageReaction>& reactions);
    // Either source may be missing: `directoryEntry` is null when the directory has no such
    // member, and `ownEntry` is empty when the message brought none. With both absent, the user id
    // is all there is to go on. The pointer refers into a directory, so it is valid only while
    // that hash is unchanged.
    static MemberIdentity identityFor(const QString& userId, const MemberIdentity* directoryEntry,
                                      const std::optional<MemberIdentity>& ownEntry);
    // The shared_ptr is taken by value so that the coroutine frame keeps the load alive, even if
    // its entry leaves mentionableInFlight_ before the waiters have been resumed.
    QCoro::Task<void> runMentionableLoad(QString slug, std::shared_ptr<MentionableLoad> load);
    QCoro::Task<Result<QList<MentionableUser>>> resolveMentionableUsers(QString slug);
    // Needs a cursor to start from, so a conversation that has none must get its list by another
    // route.
    QCoro::Task<Result<QList<MentionableUser>>>
    drainMentionableUsersDelta(QString slug, MentionableUsersCursor cursor);
    QCoro::Task<Result<QList<MentionableUser>>> serveCacheOrFullList(QString slug);
    QCoro::Task<Result<QList<MentionableUser>>> fullListColdLoad(QString slug);
    // The cached mentionable users, else those a failed cache write kept in memory.
    QCoro::Task<QList<MentionableUserModel>> storedOrUnstoredMembers(QString slug);
    // An empty result means no seed was obtained, and callers must be able to go on without one.
    QCoro::Task<std::optional<QString>> fetchMentionableSeedFromCheck(QString slug);
    // Returns the timestamp as text because QDateTime keeps milliseconds only: 10:00:00.123456Z
    // would become 10:00:00.123Z, and a cursor cut down like that lies before the row it came
    // from, which would then count as new again.
    static std::optional<QString> maxRowUpdatedAtRaw(const QList<MentionableUserModel>& users);
    QCoro::Task<Result<QList<MentionableUser>>>
    serveCachedOrFailure(QString slug, std::optional<QString> message);

    // Sends a client event on the user's private channel; false when it did not go out.
    bool sendPrivateClientEvent(const QString& userId, const QString& event,
                                const QJsonObject& data);

    std::shared_ptr<MessageRemoteDataSource> remote_;
    std::shared_ptr<MessageLocalDataSource> local_;
    std::shared_ptr<MentionableUsersLocalDataSource> mentionableLocal_;
    std::shared_ptr<PinnedMessagesLocalDataSource> pinnedLocal_;
    // May be null, so test it before use. Members are initialised in the order declared here, with
    // pinnedLocal_ before reverb_, although the constructor takes them the other way round.
    std::shared_ptr<ReverbService> reverb_;
    // Held by reference and not owned: the time source must outlive the repository, including its
    // destruction.
    TimeSource& time_;
    // Context of the repository's timers: they die with it.
    std::unique_ptr<QObject> timerContext_;
    // Pending seen acknowledgements: message id to its 5 s timer.
    QHash<QString, TimeSource::TimerId> seenAckTimers_;
    std::unique_ptr<MemberDirectoryRefreshes> directoryRefreshes_;
    // Slugs whose directory repair is running.
    QSet<QString> directoryHeals_;
    SyncPageSizer pageSizer_;
    // Empty when no directory is memoised, which calls for a build, whereas a memo with an empty
    // directory is a built result that found no members.
    std::optional<DirectoryMemo> directoryMemo_;
    // Full lists whose cache write failed (a full disk): served from here, so the empty table
    // does not start another load.
    QHash<QString, QList<MentionableUserModel>> unstoredMembers_;
    // Held by shared_ptr so that erasing an entry does not destroy a load that its runner or a
    // waiting caller still uses. An entry left behind after its load ended would keep later
    // callers from starting a new one.
    QHash<QString, std::shared_ptr<MentionableLoad>> mentionableInFlight_;
    // Ends on dispose() and destruction; work started without waiting checks a token of it
    // before touching the repository again.
    LifetimeGuard lifetime_;

    // Helpers of the actions and pins
    // (only message_repository_impl_actions.cpp and message_repository_impl_pinned.cpp
    // add private declarations here)
private:
    // In milliseconds: 5000 ms is the 5 s wait described at armSeenAck.
    static constexpr std::int64_t seenAckTimeoutMs = 5000;
    static constexpr char seenNoReader[] = "Seen not sent — no reader id";
    static constexpr char seenNotSent[] = "Seen not sent — socket unavailable";
    static constexpr char pinnedCheckNoUser[] = "Pinned-list check not sent — no user id";
    static constexpr char pinnedCheckNotSent[] = "Pinned-list check not sent — socket unavailable";
    static constexpr char pinnedSyncFailed[] = "Failed to sync pinned messages";
    // Bounds one pinned sync to 20 pages, separately from the 50 of the mentionable drain, so
    // changing one limit leaves the other as it is.
    static constexpr int pinnedSyncPageCap = 20;

    // The seen mark as a client event; on success the cache is marked and the echo timer armed.
    Result<bool> seenViaSocket(const QString& messageId, const std::optional<QString>& readerId,
                               const QDateTime& seenUpTo, const QString& slug);
    // (Re)arms the 5 s wait for the server's MessageSeen echo of the message.
    void armSeenAck(const QString& messageId);
    // Runs from a timer, long after the call that armed it has returned, so it gets nothing but
    // the message id and must find any other state in the members.
    void onSeenAckTimeout(const QString& messageId);
    // Marks the conversation's cached messages seen up to `upTo`, without waiting.
    void startMarkSeenUpTo(const QString& slug, const QDateTime& upTo);
    // hydrateResult of a guarded call's outcome; a throw becomes a Failure.
    QCoro::Task<Result<ChatMessageModel>> hydrateGuarded(Result<ChatMessageModel> result,
                                                         QString slug);
    // The cached pinned page with its messages hydrated.
    QCoro::Task<std::optional<PinnedMessagesPage>>
    hydratedPinnedPage(std::optional<PinnedMessagesPage> page, QString slug);
};
