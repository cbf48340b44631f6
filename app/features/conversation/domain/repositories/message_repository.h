#pragma once

#include "core/types/result.h"
#include "features/conversation/data/models/chat_message_model.h"
#include "features/conversation/data/models/message_list_response.h"
#include "features/conversation/data/models/message_sync_response_model.h"
#include "features/conversation/domain/entities/buzz_result.h"
#include "features/conversation/domain/entities/chat_message.h"
#include "features/conversation/domain/entities/comment_response.h"
#include "features/conversation/domain/entities/edit_log_entry.h"
#include "features/conversation/domain/entities/mentionable_user.h"
#include "features/conversation/domain/entities/mentionable_users_check_result.h"
#include "features/conversation/domain/entities/mentionable_users_cursor.h"
#include "features/conversation/domain/entities/message_check_result.h"
#include "features/conversation/domain/entities/message_cursor.h"
#include "features/conversation/domain/entities/message_type.h"
#include "features/conversation/domain/entities/pinned_messages_check_result.h"
#include "features/conversation/domain/entities/pinned_messages_page.h"
#include "features/conversation/domain/entities/seen_by.h"
#include "features/conversation/domain/repositories/member_directory_refreshes.h"
#include "features/member/domain/entities/member_identity.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

// Why a background call failed, as the catch-up queue acts on it.
enum class CatchUpFault { rateLimited, forbidden, notFound, transient, other };

// "rateLimited", "forbidden", ... as log lines print it.
QString catchUpFaultName(CatchUpFault fault);

template <typename T> struct BackgroundFetched { T value; };

struct BackgroundFault {
    CatchUpFault fault = CatchUpFault::other;
    // The user-facing message of the error.
    QString message;
};

// The outcome of a background call; these never throw.
template <typename T> using BackgroundFetch = std::variant<BackgroundFetched<T>, BackgroundFault>;

// The conversation feature's messages: the server, the message, pinned and mentionable
// caches and the socket's client events. Server calls complete with a Result and never
// throw. Server messages are handed out as models (with the object the server sent), so
// callers can write them back to the cache; every message handed out has names and
// avatars filled in from the conversation's member directory, except forwarded ones and
// the pages of background calls.
class MessageRepository {
public:
    virtual ~MessageRepository() = default;

    // ---- pages, cache and check-then-sync ----

    // One page of the list (`search` false) or of a search; unfiltered pages of the list
    // are written to the cache.
    virtual QCoro::Task<Result<MessageListResponse>>
    getMessageList(std::optional<QString> slug, std::optional<int> page, std::optional<int> perPage,
                   std::optional<QString> content, std::optional<QString> fileName,
                   std::optional<QString> link, bool search, QStringList type) = 0;
    // 15 messages by page or around the message `around`; never cached.
    virtual QCoro::Task<Result<MessageListResponse>>
    getMessageWindowPage(QString slug, std::optional<int> page, std::optional<int> perPage,
                         std::optional<QString> around) = 0;
    // Newest first: the newest `limit`, or the cache's page older than `before`.
    virtual QCoro::Task<QList<ChatMessageModel>>
    getCachedMessages(std::optional<QString> currentUserId, int limit, QString slug,
                      std::optional<QDateTime> before) = 0;
    virtual QCoro::Task<void> cacheMessages(QList<ChatMessageModel> messages, QString slug) = 0;
    virtual QCoro::Task<void> cacheReconciledMessage(ChatMessageModel message, QString slug) = 0;
    virtual QCoro::Task<void> clearCachedConversation(QString slug) = 0;
    virtual QCoro::Task<std::optional<MessageCursor>> getCachedMessageCursor(QString slug) = 0;
    virtual QCoro::Task<void> persistMessageSyncCursor(MessageCursor cursor, QString slug) = 0;
    virtual QCoro::Task<void> clearMessageSyncCursor(QString slug) = 0;
    virtual QCoro::Task<Result<MessageCheckResult>> checkMessages(std::optional<QString> since,
                                                                  QString slug) = 0;
    // "client-message-check" on the user's private channel; Success(true) when it went out.
    virtual QCoro::Task<Result<bool>> sendMessageCheck(std::optional<QString> since, QString slug,
                                                       std::optional<QString> userId) = 0;
    // One delta page at the page sizer's size (`limit` is not used); neither cached nor
    // moving the cursor: the caller does both.
    virtual QCoro::Task<Result<MessageSyncResponseModel>>
    syncMessages(int limit, std::optional<QString> sinceId, QString slug,
                 std::optional<QString> updatedSince) = 0;
    // Background catch-up: not hydrated, never throwing.
    virtual QCoro::Task<BackgroundFetch<MessageListResponse>>
    fetchNewestPageInBackground(QString slug) = 0;
    virtual QCoro::Task<BackgroundFetch<MessageCheckResult>>
    checkMessagesInBackground(std::optional<QString> since, QString slug) = 0;
    virtual QCoro::Task<BackgroundFetch<MessageSyncResponseModel>>
    syncMessagesInBackground(QString slug, std::optional<QString> since,
                             std::optional<QString> sinceId) = 0;
    // Cancels the pending seen acknowledgements.
    virtual void dispose() = 0;

    // ---- message actions ----

    virtual QCoro::Task<Result<ChatMessageModel>>
    sendMessage(std::optional<int> autoDeleteSeconds, QString message, MessageType messageType,
                std::optional<QString> replyToId, QString slug,
                std::optional<QStringList> spotlightUploadIds,
                std::optional<QStringList> uploadIds) = 0;
    virtual QCoro::Task<Result<ChatMessageModel>>
    editMessage(QString message, QString messageId, std::optional<QStringList> removeUploadIds,
                QString slug, std::optional<QStringList> uploadIds) = 0;
    virtual QCoro::Task<Result<ChatMessageModel>> getMessageDetail(QString messageId,
                                                                   QString slug) = 0;
    virtual QCoro::Task<Result<ChatMessageModel>> seeMoreMessage(QString messageId,
                                                                 QString slug) = 0;
    virtual QCoro::Task<Result<bool>> deleteMessage(QString messageId) = 0;
    virtual QCoro::Task<Result<QStringList>> deleteMessagesBulk(QStringList messageIds) = 0;
    // Not hydrated: the copy belongs to the target conversation.
    virtual QCoro::Task<Result<ChatMessageModel>> forwardMessage(QString messageId,
                                                                 QString targetSlug) = 0;
    virtual QCoro::Task<Result<QStringList>> forwardMessagesBulk(QStringList messageIds,
                                                                 QString targetSlug) = 0;
    virtual QCoro::Task<Result<ChatMessageModel>> reactMessage(QString type, QString messageId,
                                                               QString slug) = 0;
    virtual QCoro::Task<Result<ChatMessageModel>>
    removeReaction(QString messageId, QString reactionId, QString slug) = 0;
    virtual QCoro::Task<void> cacheReaction(bool added, QString type, QString messageId,
                                            QString reactionId, QString userId) = 0;
    virtual QCoro::Task<Result<BuzzResult>> buzzMessage(QString messageId, QStringList userIds) = 0;
    // The client event first, HTTP when it cannot go out or is not echoed within 5 s.
    virtual QCoro::Task<Result<bool>> seenMessage(QString messageId,
                                                  std::optional<QString> readerId,
                                                  QDateTime seenUpTo, QString slug) = 0;
    virtual QCoro::Task<void> cacheSeenBy(QStringList messageIds, SeenBy seenBy, QString slug) = 0;
    virtual void confirmSeenAck(QStringList messageIds) = 0;
    virtual QCoro::Task<Result<CommentResponse>> createComment(QString content, QString messageId,
                                                               QString slug) = 0;
    virtual QCoro::Task<Result<CommentResponse>> editComment(QString commentId, QString content,
                                                             QString messageId) = 0;
    virtual QCoro::Task<Result<CommentResponse>> reactComment(QString commentId, QString messageId,
                                                              QString type) = 0;
    // None when the server answered without the updated comment: the caller reloads.
    virtual QCoro::Task<Result<std::optional<CommentResponse>>>
    removeCommentReact(QString commentId, QString messageId, QString reactionId) = 0;
    virtual QCoro::Task<Result<bool>> deleteComment(QString commentId, QString messageId) = 0;
    virtual QCoro::Task<Result<QList<CommentResponse>>> getComments(QString messageId,
                                                                    QString slug) = 0;
    virtual QCoro::Task<Result<bool>> startAutoDelete(QString messageId) = 0;
    virtual QCoro::Task<Result<bool>> autoDelete(QString messageId) = 0;
    virtual QCoro::Task<Result<QList<EditLogEntry>>> getEditLogs(QString messageId) = 0;
    virtual QCoro::Task<QList<ChatMessage>> getPendingSends(std::optional<QString> avatar,
                                                            QString userId, QString userName,
                                                            QString slug) = 0;
    virtual QCoro::Task<void> savePendingSend(ChatMessage message, QString slug) = 0;
    virtual QCoro::Task<void> removePendingSend(QString tempId) = 0;

    // ---- member directory and mentionable users ----

    // Makes sure the conversation has cached mentionable users; never fails.
    virtual QCoro::Task<void> warmMemberDirectory(QString slug) = 0;
    virtual QCoro::Task<QList<ChatMessageModel>> hydrateMessages(QList<ChatMessageModel> messages,
                                                                 QString slug) = 0;
    // For lists that also hold optimistic messages.
    virtual QCoro::Task<QList<ChatMessage>> hydrateMessages(QList<ChatMessage> messages,
                                                            QString slug) = 0;
    // The directory entry of the user when it has a name.
    virtual QCoro::Task<std::optional<MemberIdentity>> resolveMember(QString slug,
                                                                     QString userId) = 0;
    // Emits a slug each time a repair rebuilt its directory with at least one member.
    virtual MemberDirectoryRefreshes& directoryRefreshes() = 0;
    virtual QCoro::Task<Result<QList<MentionableUser>>> getMentionableUsers(QString slug) = 0;
    virtual QCoro::Task<QList<MentionableUser>> getCachedMentionableUsers(QString slug) = 0;
    virtual QCoro::Task<std::optional<MentionableUsersCursor>>
    getCachedMentionableUsersCursor(QString slug) = 0;
    virtual QCoro::Task<Result<bool>> sendMentionableUsersCheck(std::optional<QString> since,
                                                                QString slug,
                                                                std::optional<QString> userId) = 0;
    virtual QCoro::Task<Result<QList<MentionableUser>>>
    applyMentionableUsersCheckResult(MentionableUsersCheckResult result, QString slug) = 0;

    // ---- pinned messages ----

    virtual QCoro::Task<Result<ChatMessageModel>> pinMessage(QString messageId, QString slug) = 0;
    virtual QCoro::Task<Result<ChatMessageModel>> unpinMessage(QString messageId, QString slug) = 0;
    // No last seen.
    virtual QCoro::Task<Result<MessageListResponse>> getPinnedMessages(int page, QString slug) = 0;
    // The cached first page, hydrated; none when the conversation has none.
    virtual QCoro::Task<std::optional<PinnedMessagesPage>>
    getCachedPinnedMessages(std::optional<QString> currentUserId, QString slug) = 0;
    virtual QCoro::Task<std::optional<QString>> getPinnedMessagesCursor(QString slug) = 0;
    virtual QCoro::Task<void> savePinnedMessagesCursor(QString cursor, QString slug) = 0;
    virtual QCoro::Task<void> removeCachedPinnedMessage(QString messageId, QString slug) = 0;
    virtual QCoro::Task<Result<PinnedMessagesCheckResult>>
    checkPinnedMessages(std::optional<QString> since, QString slug) = 0;
    virtual QCoro::Task<Result<bool>> sendPinnedListCheck(std::optional<QString> since,
                                                          QString slug,
                                                          std::optional<QString> userId) = 0;
    // Success with a page: the cache is current and this is its new page. Success with
    // none: the caller reloads the list from page 1.
    virtual QCoro::Task<Result<std::optional<PinnedMessagesPage>>>
    syncPinnedMessages(std::optional<QString> currentUserId, std::optional<QString> since,
                       QString slug) = 0;
};
