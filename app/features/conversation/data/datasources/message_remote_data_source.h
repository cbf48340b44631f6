/*
 * Declares the REST calls on a conversation's messages, pins, comments and mentionable users as an
 * abstract interface, with one implementation built on BaseAPIRepo. Callers pass ids or small
 * request structs by value and await a QCoro task. Foreground calls report trouble inside a
 * Result, while the background variants return the bare model and throw. Lists can be read in
 * pages, caught up with a sync that starts from sinceId and since, or probed with a check that
 * takes since alone. Send, edit and create-comment each have a private single-attempt coroutine,
 * and the implementation holds a time source and a random draw beside them.
 */
#pragma once

#include "base_repositories/api/base_api_repo.h"
#include "base_repositories/api/transient_fault.h"
#include "core/types/result.h"
#include "features/conversation/data/models/buzz_result_model.h"
#include "features/conversation/data/models/chat_message_model.h"
#include "features/conversation/data/models/comment_response_model.h"
#include "features/conversation/data/models/mentionable_user_model.h"
#include "features/conversation/data/models/mentionable_users_check_response_model.h"
#include "features/conversation/data/models/mentionable_users_sync_response_model.h"
#include "features/conversation/data/models/message_check_response_model.h"
#include "features/conversation/data/models/message_list_response.h"
#include "features/conversation/data/models/message_sync_response_model.h"
#include "features/conversation/data/models/pinned_messages_check_response_model.h"
#include "features/conversation/domain/entities/edit_log_entry.h"
#include "framework/state/lifetime_guard.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <stdexcept>

// A forward declaration is enough because the implementation keeps a reference only. Code that
// calls into the time source needs the full type.
class TimeSource;

// What one message-list request asks for. A message id fetches the page around that
// message and replaces the page number.
struct MessageListQuery {
    // An unset optional and an empty string are different values throughout this struct, so leave
    // out what is not meant instead of passing an empty string.
    std::optional<QString> slug;
    std::optional<int> page;
    std::optional<int> perPage;
    // While this is set, page has no effect. A caller that moves on from the anchored page by
    // number has to reset it first.
    std::optional<QString> messageId;
    // The rule that an empty value still filters is stated for link alone, so don't count on it
    // here.
    std::optional<QString> content;
    std::optional<QString> fileName;
    // A given link filters even when empty.
    std::optional<QString> link;
    // False by default, so a default-made query has no optionals set, no types and no search: it
    // asks for a plain, unfiltered list.
    bool search = false;
    // Message type names, sent as "type[]".
    QStringList types;
};

// An aggregate whose members stand in alphabetical order. Designated initialisers must follow that
// order, so moving a member breaks such call sites. With positional initialisation, swapping
// message and slug still compiles, because both are strings.
struct SendMessageRequest {
    // Counted in seconds. Unset is distinct from zero: unset means that the caller gives no
    // auto-delete time.
    std::optional<int> autoDeleteSeconds;
    QString message;
    std::optional<QString> replyToId;
    QString slug;
    QStringList spotlightUploadIds;
    // The message type's wire name ("text", "image", ...).
    QString type;
    // Ids of uploads made before the send. The server may not have registered one yet when the
    // request arrives, which is why a send can be repeated.
    QStringList uploadIds;
};

// Has no slug, unlike a send, because the message id alone picks the message. Uploads to take off
// travel in their own list, apart from uploadIds.
struct EditMessageRequest {
    QString message;
    QString messageId;
    QStringList removeUploadIds;
    QStringList uploadIds;
};

// The reply of a background call had an unaccepted status or the wrong shape.
class MessageReplyFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The REST calls on a conversation's messages. Every operation but the background
// variants completes with a Result and never throws.
class MessageRemoteDataSource {
public:
    // Lets an owner destroy an implementation through a pointer to this interface; without a
    // virtual destructor that would be undefined behaviour.
    virtual ~MessageRemoteDataSource() = default;

    // Parameters here and below are taken by value on purpose. A coroutine copies them into its
    // frame, so they outlive each suspension, whereas a reference to a caller's temporary would
    // dangle after the first one.
    virtual QCoro::Task<Result<MessageListResponse>> getMessageList(MessageListQuery query) = 0;
    // The Failure carries the caught error, so a receive time-out can shrink the page.
    virtual QCoro::Task<Result<MessageSyncResponseModel>>
    syncMessages(int limit, std::optional<QString> sinceId, QString slug,
                 std::optional<QString> since) = 0;
    virtual QCoro::Task<Result<MessageCheckResponseModel>>
    checkMessages(std::optional<QString> since, QString slug) = 0;

    // Send, edit and create-comment repeat while the server has not registered an upload.
    virtual QCoro::Task<Result<ChatMessageModel>> sendMessage(SendMessageRequest request) = 0;
    virtual QCoro::Task<Result<ChatMessageModel>> editMessage(EditMessageRequest request) = 0;
    // The bool sits inside the Result, so there are two things to check: a failed call is a
    // Failure and carries no bool at all.
    virtual QCoro::Task<Result<bool>> seenMessage(QString messageId) = 0;

    // Message id first, slug second, while getPinnedMessages begins with the slug. Both are
    // strings, so swapped arguments compile and go out wrong.
    virtual QCoro::Task<Result<ChatMessageModel>> pinMessage(QString messageId, QString slug) = 0;
    virtual QCoro::Task<Result<ChatMessageModel>> unpinMessage(QString messageId, QString slug) = 0;
    // 30 per page; no last seen.
    virtual QCoro::Task<Result<MessageListResponse>> getPinnedMessages(QString slug, int page) = 0;
    // sinceId and since are both optional strings with the slug between them. A plain QString
    // converts to either, so the compiler accepts any mix-up of the three. There is no limit
    // parameter, unlike syncMessages.
    virtual QCoro::Task<Result<MessageSyncResponseModel>>
    syncPinnedMessages(std::optional<QString> sinceId, QString slug,
                       std::optional<QString> since) = 0;
    virtual QCoro::Task<Result<PinnedMessagesCheckResponseModel>>
    checkPinnedMessages(std::optional<QString> since, QString slug) = 0;

    virtual QCoro::Task<Result<ChatMessageModel>> getMessageDetail(QString messageId) = 0;
    virtual QCoro::Task<Result<ChatMessageModel>> seeMoreMessage(QString messageId) = 0;
    virtual QCoro::Task<Result<BuzzResultModel>> buzzMessage(QString messageId,
                                                             QStringList userIds) = 0;
    // The reaction key comes before the message id here, but removeReaction and reactComment put
    // the message id earlier.
    virtual QCoro::Task<Result<ChatMessageModel>> reactMessage(QString reactionKey,
                                                               QString messageId) = 0;
    // Takes the id of an existing reaction, not the key that was passed to reactMessage.
    virtual QCoro::Task<Result<ChatMessageModel>> removeReaction(QString messageId,
                                                                 QString reactionId) = 0;
    virtual QCoro::Task<Result<bool>> deleteMessage(QString messageId) = 0;
    // The source conversation is not asked for; the slug names the destination.
    virtual QCoro::Task<Result<ChatMessageModel>> forwardMessage(QString messageId,
                                                                 QString targetSlug) = 0;
    // The ids of the new copies.
    virtual QCoro::Task<Result<QStringList>> forwardMessagesBulk(QStringList messageIds,
                                                                 QString targetSlug) = 0;
    // The ids the server deleted, or the asked ids when it does not list them.
    virtual QCoro::Task<Result<QStringList>> deleteMessagesBulk(QStringList messageIds) = 0;
    virtual QCoro::Task<Result<bool>> autoDelete(QString messageId) = 0;
    // Shares its signature with autoDelete but is a separate call: this one starts the auto-delete
    // clock, the other auto-deletes the message.
    virtual QCoro::Task<Result<bool>> startAutoDelete(QString messageId) = 0;
    // Yields the domain entity directly, where the neighbouring calls yield data-layer models.
    virtual QCoro::Task<Result<QList<EditLogEntry>>> getEditLogs(QString messageId) = 0;

    // The order is text, message id, slug. All three are strings, so passing the id first compiles
    // and would send the id as the comment's text.
    virtual QCoro::Task<Result<CommentResponseModel>>
    createComment(QString content, QString messageId, QString slug) = 0;
    virtual QCoro::Task<Result<CommentResponseModel>>
    editComment(QString commentId, QString content, QString messageId) = 0;
    virtual QCoro::Task<Result<CommentResponseModel>>
    reactComment(QString commentId, QString messageId, QString reactionKey) = 0;
    // None when the server answered 204 without the updated comment: the caller reloads.
    virtual QCoro::Task<Result<std::optional<CommentResponseModel>>>
    removeCommentReact(QString commentId, QString messageId, QString reactionId) = 0;
    virtual QCoro::Task<Result<bool>> deleteComment(QString commentId, QString messageId) = 0;
    // There is no page or limit parameter, so callers get one list and cannot ask for a further
    // part.
    virtual QCoro::Task<Result<QList<CommentResponseModel>>> getComments(QString messageId,
                                                                         QString slug) = 0;

    virtual QCoro::Task<Result<QList<MentionableUserModel>>> getMentionableUsers(QString slug) = 0;
    virtual QCoro::Task<Result<MentionableUsersSyncResponseModel>>
    syncMentionableUsers(std::optional<QString> sinceId, QString slug,
                         std::optional<QString> since) = 0;
    virtual QCoro::Task<Result<MentionableUsersCheckResponseModel>>
    checkMentionableUsers(std::optional<QString> since, QString slug) = 0;

    // Background catch-up: these raise instead of returning a Failure. HTTP client errors
    // pass through unchanged; an unaccepted status or shape raises MessageReplyFormatError.
    virtual QCoro::Task<MessageListResponse> fetchNewestMessagePageForBackground(QString slug) = 0;
    // Takes the same arguments as checkMessages but reports errors by exception. The exception
    // surfaces where the task is awaited, so the await itself must sit inside the try block.
    virtual QCoro::Task<MessageCheckResponseModel>
    fetchMessageCheckForBackground(std::optional<QString> since, QString slug) = 0;
    virtual QCoro::Task<MessageSyncResponseModel>
    fetchMessageSyncPageForBackground(int limit, std::optional<QString> sinceId, QString slug,
                                      std::optional<QString> since) = 0;
};

// Holds references to services it does not own, so both must outlive it.
class MessageRemoteDataSourceImpl : public BaseAPIRepo, public MessageRemoteDataSource {
public:
    static constexpr char logName[] = "MessageRemoteDataSource";
    // Equal to pinnedPerPage today but a separate constant, so changing one leaves the other
    // list's page size as it is.
    static constexpr int defaultPerPage = 30;
    static constexpr int pinnedPerPage = 30;
    static constexpr int pinnedSyncLimit = 15;
    static constexpr int mentionableSyncPerPage = 30;
    // Half of the foreground default of 30. The background page call has no size parameter, so its
    // callers cannot pick another.
    static constexpr int backgroundPerPage = 15;
    // In milliseconds, so 20000 is 20 seconds.
    static constexpr std::int64_t pageReceiveTimeoutMs = 20000;

    static constexpr char fetchMessagesFailed[] = "Failed to fetch messages";
    static constexpr char syncMessagesFailed[] = "Failed to sync messages";
    // Each of the three syncs has a "Failed" and an "Unexpected" text. Among the checks only the
    // pinned and mentionable ones have both; the message check has just the "Failed" one.
    static constexpr char unexpectedSyncResponse[] = "Unexpected message sync response";
    static constexpr char checkMessagesFailed[] = "Failed to check messages";
    static constexpr char sendMessageFailed[] = "Failed to send message";
    static constexpr char editMessageFailed[] = "Failed to edit message";
    static constexpr char seenMessageFailed[] = "Failed to mark message as seen";
    static constexpr char pinMessageFailed[] = "Failed to pin message";
    static constexpr char unpinMessageFailed[] = "Failed to unpin message";
    static constexpr char fetchPinnedFailed[] = "Failed to fetch pinned messages";
    static constexpr char syncPinnedFailed[] = "Failed to sync pinned messages";
    static constexpr char unexpectedPinnedSyncResponse[] = "Unexpected pinned-list sync response";
    static constexpr char checkPinnedFailed[] = "Failed to check pinned messages";
    static constexpr char unexpectedPinnedCheckResponse[] = "Unexpected pinned-list check response";
    static constexpr char fetchDetailFailed[] = "Failed to fetch message detail";
    static constexpr char seeMoreFailed[] = "Failed to fetch full message";
    static constexpr char buzzFailed[] = "Failed to buzz message";
    static constexpr char reactFailed[] = "Failed to react to message";
    static constexpr char removeReactionFailed[] = "Failed to remove reaction";
    static constexpr char deleteMessageFailed[] = "Failed to delete message";
    static constexpr char forwardFailed[] = "Failed to forward message";
    static constexpr char forwardBulkFailed[] = "Failed to forward messages";
    static constexpr char deleteBulkFailed[] = "Failed to delete messages";
    static constexpr char autoDeleteFailed[] = "Failed to auto-delete the message";
    static constexpr char startAutoDeleteFailed[] = "Failed to start the auto-delete clock";
    static constexpr char editLogsFailed[] = "Failed to fetch edit logs";
    static constexpr char createCommentFailed[] = "Failed to create comment";
    static constexpr char editCommentFailed[] = "Failed to edit comment";
    static constexpr char reactCommentFailed[] = "Failed to react to comment";
    static constexpr char removeCommentReactFailed[] = "Failed to remove comment reaction";
    static constexpr char deleteCommentFailed[] = "Failed to delete comment";
    static constexpr char fetchCommentsFailed[] = "Failed to fetch comments";
    static constexpr char fetchMentionableFailed[] = "Failed to fetch mentionable users";
    static constexpr char syncMentionableFailed[] = "Failed to sync mentionable users";
    static constexpr char unexpectedMentionableSyncResponse[] =
        "Unexpected mentionable-users sync response";
    static constexpr char checkMentionableFailed[] = "Failed to check mentionable users";
    static constexpr char unexpectedMentionableCheckResponse[] =
        "Unexpected mentionable-users check response";

    // `time` gives "now" for comments without times and paces the upload-settle retries.
    MessageRemoteDataSourceImpl(BaseAPIService& service, TimeSource& time,
                                RandomDraw draw = defaultRandomDraw());

    QCoro::Task<Result<MessageListResponse>> getMessageList(MessageListQuery query) override;
    QCoro::Task<Result<MessageSyncResponseModel>>
    syncMessages(int limit, std::optional<QString> sinceId, QString slug,
                 std::optional<QString> since) override;
    QCoro::Task<Result<MessageCheckResponseModel>> checkMessages(std::optional<QString> since,
                                                                 QString slug) override;
    QCoro::Task<Result<ChatMessageModel>> sendMessage(SendMessageRequest request) override;
    QCoro::Task<Result<ChatMessageModel>> editMessage(EditMessageRequest request) override;
    QCoro::Task<Result<bool>> seenMessage(QString messageId) override;
    QCoro::Task<Result<ChatMessageModel>> pinMessage(QString messageId, QString slug) override;
    QCoro::Task<Result<ChatMessageModel>> unpinMessage(QString messageId, QString slug) override;
    QCoro::Task<Result<MessageListResponse>> getPinnedMessages(QString slug, int page) override;
    QCoro::Task<Result<MessageSyncResponseModel>>
    syncPinnedMessages(std::optional<QString> sinceId, QString slug,
                       std::optional<QString> since) override;
    QCoro::Task<Result<PinnedMessagesCheckResponseModel>>
    checkPinnedMessages(std::optional<QString> since, QString slug) override;
    QCoro::Task<Result<ChatMessageModel>> getMessageDetail(QString messageId) override;
    QCoro::Task<Result<ChatMessageModel>> seeMoreMessage(QString messageId) override;
    QCoro::Task<Result<BuzzResultModel>> buzzMessage(QString messageId,
                                                     QStringList userIds) override;
    QCoro::Task<Result<ChatMessageModel>> reactMessage(QString reactionKey,
                                                       QString messageId) override;
    QCoro::Task<Result<ChatMessageModel>> removeReaction(QString messageId,
                                                         QString reactionId) override;
    QCoro::Task<Result<bool>> deleteMessage(QString messageId) override;
    QCoro::Task<Result<ChatMessageModel>> forwardMessage(QString messageId,
                                                         QString targetSlug) override;
    QCoro::Task<Result<QStringList>> forwardMessagesBulk(QStringList messageIds,
                                                         QString targetSlug) override;
    QCoro::Task<Result<QStringList>> deleteMessagesBulk(QStringList messageIds) override;
    QCoro::Task<Result<bool>> autoDelete(QString messageId) override;
    QCoro::Task<Result<bool>> startAutoDelete(QString messageId) override;
    QCoro::Task<Result<QList<EditLogEntry>>> getEditLogs(QString messageId) override;
    QCoro::Task<Result<CommentResponseModel>> createComment(QString content, QString messageId,
                                                            QString slug) override;
    QCoro::Task<Result<CommentResponseModel>> editComment(QString commentId, QString content,
                                                          QString messageId) override;
    QCoro::Task<Result<CommentResponseModel>> reactComment(QString commentId, QString messageId,
                                                           QString reactionKey) override;
    // Three outcomes are possible: a Failure, a success with the comment, and a success holding an
    // empty optional. Test the Result first and then the optional before reading the model.
    QCoro::Task<Result<std::optional<CommentResponseModel>>>
    removeCommentReact(QString commentId, QString messageId, QString reactionId) override;
    QCoro::Task<Result<bool>> deleteComment(QString commentId, QString messageId) override;
    QCoro::Task<Result<QList<CommentResponseModel>>> getComments(QString messageId,
                                                                 QString slug) override;
    QCoro::Task<Result<QList<MentionableUserModel>>> getMentionableUsers(QString slug) override;
    QCoro::Task<Result<MentionableUsersSyncResponseModel>>
    syncMentionableUsers(std::optional<QString> sinceId, QString slug,
                         std::optional<QString> since) override;
    QCoro::Task<Result<MentionableUsersCheckResponseModel>>
    checkMentionableUsers(std::optional<QString> since, QString slug) override;

    QCoro::Task<MessageListResponse> fetchNewestMessagePageForBackground(QString slug) override;
    QCoro::Task<MessageCheckResponseModel>
    fetchMessageCheckForBackground(std::optional<QString> since, QString slug) override;
    QCoro::Task<MessageSyncResponseModel>
    fetchMessageSyncPageForBackground(int limit, std::optional<QString> sinceId, QString slug,
                                      std::optional<QString> since) override;

private:
    // The request is taken by value, so every attempt works on its own copy: three attempts use
    // three copies, and the caller's original stays intact for the next.
    QCoro::Task<Result<ChatMessageModel>> sendMessageOnce(SendMessageRequest request);
    QCoro::Task<Result<ChatMessageModel>> editMessageOnce(QString path, EditMessageRequest request);
    // The message id is not a parameter, so the path handed in must already contain it.
    QCoro::Task<Result<CommentResponseModel>> createCommentOnce(QString path, QString content,
                                                                QString slug);

    // Held by reference, which also rules out assigning one data source to another.
    TimeSource& time_;
    // Members are destroyed in reverse order of declaration, so new ones belong above lifetime_ to
    // keep the guard ending first.
    RandomDraw draw_;
    // Ends first: a retry that starts after the data source is gone sends nothing.
    LifetimeGuard lifetime_;
};
