/*
 * Carries out the actions on a conversation's messages and comments through the remote data
 * source, and keeps the local cache in step with seen marks, reactions and pending sends. The
 * guarded methods build a set of log lines and a closure for the request, then leave the waiting,
 * the logging and the turning of exceptions into Failure to guardedCall. Those that return a
 * message of the conversation on screen pass the reply on to hydrateGuarded, which fills in member
 * names, but do so after checking that the repository outlived the wait. Seen marks take another
 * path: a socket event goes first, with a timer per message id, and HTTP steps in when the event
 * can't be sent or its echo stays away. Closures and detached coroutines hold their own shared
 * pointer to a data source, so a request can finish after the repository is gone.
 */
#include "features/conversation/data/repositories/message_repository_impl.h"

#include "core/logging/dev_log.h"
#include "core/logging/exception_text.h"
#include "core/network/exception_handler.h"
#include "features/conversation/data/datasources/message_local_data_source.h"
#include "features/conversation/data/datasources/message_remote_data_source.h"

#include <QJsonObject>

#include <exception>
#include <functional>
#include <utility>

namespace {

// What a guarded call logs; an empty text (or no success line) logs nothing.
template <typename T> struct GuardLines {
    QString start;
    // Receives the converted value, not the raw reply, and runs inside guardedCall's try block, so
    // a throw while the text is being built turns a successful call into a Failure.
    std::function<QString(const T&)> success;
    QString error;
    // Logged without a check for empty text, unlike the other lines, so callers have to supply it;
    // left empty, the log would show a bare prefix and dash before the exception's text.
    QString unexpected;
};

// Awaits one data-source call and logs its outcome. A refusal keeps the data source's
// message; anything thrown becomes ExceptionHandler's message.
template <typename To, typename From, typename Call, typename Convert>
QCoro::Task<Result<To>> guardedCall(GuardLines<To> lines, Call call, Convert convert) {
    // Declared outside the try block so that the exception outlives its handler: the catch below
    // merely stores it, and both the log line and the returned Failure are built from it
    // afterwards.
    std::exception_ptr thrown;
    try {
        if (!lines.start.isEmpty()) {
            devLog(QStringLiteral("MessageRepository: ") + lines.start);
        }
        // The closure is called inside the try block, so a throw while the request is being set up
        // is handled like one that arrives during the wait. The closure itself sits in this
        // coroutine's frame, which keeps the data source and the arguments it captured alive until
        // the reply is in.
        QCoro::Task<Result<From>> pending = call();
        const Result<From> result = co_await pending;
        if (const Failure* failure = result.failure()) {
            if (!lines.error.isEmpty()) {
                devLog(QStringLiteral("MessageRepository: ") + lines.error + QStringLiteral(" - ") +
                       failure->message);
            }
            // The Failure is returned as the data source made it, so the caller sees the original
            // message and not a reworded one. The convert step is skipped, since there is no data
            // to convert.
            co_return *failure;
        }
        // Conversion belongs to the guarded part too: a model whose toEntity throws ends as a
        // Failure with the "unexpected" line, although the server accepted the request.
        To value = convert(result.success()->data);
        if (lines.success) {
            // Has to come before the move below, because the log line reads the value that the
            // move empties.
            devLog(QStringLiteral("MessageRepository: ") + lines.success(value));
        }
        co_return Success<To>{std::move(value)};
    } catch (...) {
        thrown = std::current_exception();
    }
    devLog(QStringLiteral("MessageRepository: ") + lines.unexpected + QStringLiteral(" - ") +
           exceptionText(thrown));
    // Carries both the text for the user and the exception itself, so a caller can still look at
    // the original error.
    co_return Failure{ExceptionHandler::handleException(thrown), thrown};
}

// The convert step for calls whose reply already has the type the caller wants. It returns a copy
// because guardedCall holds the reply as const, and that copy is then moved into the Success.
template <typename T> T same(const T& value) {
    return value;
}

// The convert step of getComments. Server order is kept, nothing is filtered out, and an empty
// reply gives an empty list, which still counts as a success.
QList<CommentResponse> commentEntities(const QList<CommentResponseModel>& models) {
    QList<CommentResponse> comments;
    comments.reserve(models.size());
    for (const CommentResponseModel& model : models) {
        comments.append(model.toEntity());
    }
    return comments;
}

// Neither waits on nor touches the repository, so it may outlive it.
QCoro::Task<void> markSeenDetached(std::shared_ptr<MessageLocalDataSource> local, QString slug,
                                   QDateTime upTo) {
    // The shared pointer is a parameter, so the frame owns the data source for as long as the
    // write takes. Slug and time can be moved on because nothing here reads them again.
    QCoro::Task<void> marking = local->markSeenUpTo(std::move(slug), std::move(upTo));
    co_await marking;
}

// Tells the server about a seen message when nobody waits for the answer. The outcome therefore
// ends in the log, whether it is a refusal, a success or a throw, and both parameters are held by
// value because the repository that started the call may be gone before the reply arrives.
QCoro::Task<void> seenOverHttp(std::shared_ptr<MessageRemoteDataSource> remote, QString messageId) {
    try {
        QCoro::Task<Result<bool>> call = remote->seenMessage(messageId);
        const Result<bool> result = co_await call;
        if (const Failure* failure = result.failure()) {
            devLog(QStringLiteral("MessageRepository: seen HTTP fallback failed for ") + messageId +
                   QStringLiteral(" - ") + failure->message);
        } else {
            devLog(QStringLiteral("MessageRepository: seen HTTP fallback sent for ") + messageId);
        }
    } catch (...) {
        // Caught here because the task is dropped by its starter; an exception let out of this
        // function would reach no one.
        devLog(QStringLiteral("MessageRepository: seen HTTP fallback failed for ") + messageId +
               QStringLiteral(" - ") + exceptionText(std::current_exception()));
    }
}

} // namespace

// ---- guarded calls ----

QCoro::Task<Result<ChatMessageModel>>
MessageRepositoryImpl::hydrateGuarded(Result<ChatMessageModel> result, QString slug) {
    // A failed request has no message to fill in, so it goes back untouched and the member
    // directory isn't read.
    if (result.isFailure()) {
        co_return result;
    }
    std::exception_ptr thrown;
    try {
        // hydrateResult may read the local store to build the directory, and that read can throw.
        // Without this try block the exception would reach whoever awaits an action whose own
        // request had gone through guardedCall without trouble.
        QCoro::Task<Result<ChatMessageModel>> hydrating = hydrateResult(std::move(result), slug);
        Result<ChatMessageModel> hydrated = co_await hydrating;
        co_return hydrated;
    } catch (...) {
        thrown = std::current_exception();
    }
    devLog(QStringLiteral("MessageRepository: Unexpected error - ") + exceptionText(thrown));
    // Replaces the successful reply: a caller that gets this Failure can't conclude that the
    // server turned the action down, since the request had already succeeded by then.
    co_return Failure{ExceptionHandler::handleException(thrown), thrown};
}

QCoro::Task<Result<ChatMessageModel>>
MessageRepositoryImpl::sendMessage(std::optional<int> autoDeleteSeconds, QString message,
                                   MessageType messageType, std::optional<QString> replyToId,
                                   QString slug, std::optional<QStringList> spotlightUploadIds,
                                   std::optional<QStringList> uploadIds) {
    // Fields are set by name because several parameters share a type and the order of the
    // parameters isn't that of the request, so a positional call could swap two of them unnoticed.
    SendMessageRequest request;
    request.autoDeleteSeconds = autoDeleteSeconds;
    request.message = message;
    request.replyToId = replyToId;
    request.slug = slug;
    // An absent list and an empty one become the same thing in the request. The same holds for
    // uploadIds below and for both lists of an edit.
    request.spotlightUploadIds = spotlightUploadIds.value_or(QStringList());
    request.type = messageTypeName(messageType);
    request.uploadIds = uploadIds.value_or(QStringList());
    // Only the unexpected line is filled in, so neither the start, the success nor a refusal of a
    // send is logged; the refusal still reaches the caller through the Result.
    GuardLines<ChatMessageModel> lines{{}, {}, {}, QStringLiteral("Unexpected error")};
    // Has to be taken before the wait, because lifetime_ belongs to the repository and can't be
    // read once that is gone. The token is a local of this coroutine and stays readable
    // afterwards.
    const LifetimeToken alive = lifetime_.token();
    // Captures a copy of remote_ and of the request instead of `this`, so the request doesn't
    // depend on the repository while it is under way. Whether hydration may follow is decided
    // separately by the token.
    QCoro::Task<Result<ChatMessageModel>> call = guardedCall<ChatMessageModel, ChatMessageModel>(
        std::move(lines), [remote = remote_, request] { return remote->sendMessage(request); },
        same<ChatMessageModel>);
    Result<ChatMessageModel> result = co_await call;
    if (!alive) {
        // Gone with its providers: the reply goes back without the directory's names.
        co_return result;
    }
    // Reached with the repository still alive, which matters because hydration reads its directory
    // memo and its local store. Failures take this way as well; hydrateGuarded hands them straight
    // back.
    QCoro::Task<Result<ChatMessageModel>> hydrating = hydrateGuarded(std::move(result), slug);
    Result<ChatMessageModel> hydrated = co_await hydrating;
    co_return hydrated;
}

QCoro::Task<Result<ChatMessageModel>>
MessageRepositoryImpl::editMessage(QString message, QString messageId,
                                   std::optional<QStringList> removeUploadIds, QString slug,
                                   std::optional<QStringList> uploadIds) {
    // The slug isn't part of an edit request; it serves just to pick the member directory with
    // which the edited message is hydrated.
    EditMessageRequest request;
    request.message = message;
    request.messageId = messageId;
    request.removeUploadIds = removeUploadIds.value_or(QStringList());
    request.uploadIds = uploadIds.value_or(QStringList());
    // The start line is built here, before the request, from the id the caller gave, while the
    // success line uses the id in the reply. Comparing the two in the log shows whether the server
    // answered for the same message.
    GuardLines<ChatMessageModel> lines{
        QStringLiteral("Editing message: ") + messageId,
        [](const ChatMessageModel& edited) {
            return QStringLiteral("Message edited successfully: ") + edited.id;
        },
        QStringLiteral("Error editing message"), QStringLiteral("Unexpected error")};
    // Same rule as in sendMessage: take the token first, wait, then ask it before touching the
    // repository again.
    const LifetimeToken alive = lifetime_.token();
    QCoro::Task<Result<ChatMessageModel>> call = guardedCall<ChatMessageModel, ChatMessageModel>(
        std::move(lines), [remote = remote_, request] { return remote->editMessage(request); },
        same<ChatMessageModel>);
    Result<ChatMessageModel> result = co_await call;
    if (!alive) {
        // Gone with its providers: the reply goes back without the directory's names.
        co_return result;
    }
    QCoro::Task<Result<ChatMessageModel>> hydrating = hydrateGuarded(std::move(result), slug);
    Result<ChatMessageModel> hydrated = co_await hydrating;
    co_return hydrated;
}

// Loads one message with its details and hydrates it. The request is made by message id alone; the
// slug chooses the directory that supplies the names, so a wrong slug would still fetch the right
// message but look up its people among the wrong members.
QCoro::Task<Result<ChatMessageModel>> MessageRepositoryImpl::getMessageDetail(QString messageId,
                                                                              QString slug) {
    GuardLines<ChatMessageModel> lines{QStringLiteral("Fetching message detail: ") + messageId,
                                       [](const ChatMessageModel& detail) {
                                           return QStringLiteral("Detail fetched: ") + detail.id;
                                       },
                                       QStringLiteral("Error fetching detail"),
                                       QStringLiteral("Unexpected error")};
    const LifetimeToken alive = lifetime_.token();
    QCoro::Task<Result<ChatMessageModel>> call = guardedCall<ChatMessageModel, ChatMessageModel>(
        std::move(lines),
        [remote = remote_, messageId] { return remote->getMessageDetail(messageId); },
        same<ChatMessageModel>);
    Result<ChatMessageModel> result = co_await call;
    if (!alive) {
        // Gone with its providers: the reply goes back without the directory's names.
        co_return result;
    }
    QCoro::Task<Result<ChatMessageModel>> hydrating = hydrateGuarded(std::move(result), slug);
    Result<ChatMessageModel> hydrated = co_await hydrating;
    co_return hydrated;
}

// Fetches the full content of a message by id and returns a complete hydrated message, not just
// the missing text, so the result can stand in for the shortened one.
QCoro::Task<Result<ChatMessageModel>> MessageRepositoryImpl::seeMoreMessage(QString messageId,
                                                                            QString slug) {
    GuardLines<ChatMessageModel> lines{
        QStringLiteral("Fetching full message content: ") + messageId,
        [](const ChatMessageModel& full) {
            return QStringLiteral("See more fetched successfully: ") + full.id;
        },
        QStringLiteral("Error fetching see more"), QStringLiteral("Unexpected error")};
    const LifetimeToken alive = lifetime_.token();
    QCoro::Task<Result<ChatMessageModel>> call = guardedCall<ChatMessageModel, ChatMessageModel>(
        std::move(lines),
        [remote = remote_, messageId] { return remote->seeMoreMessage(messageId); },
        same<ChatMessageModel>);
    Result<ChatMessageModel> result = co_await call;
    if (!alive) {
        // Gone with its providers: the reply goes back without the directory's names.
        co_return result;
    }
    QCoro::Task<Result<ChatMessageModel>> hydrating = hydrateGuarded(std::move(result), slug);
    Result<ChatMessageModel> hydrated = co_await hydrating;
    co_return hydrated;
}

// The reply is the whole updated message, which is why it is hydrated like a freshly loaded one:
// its reactions may lack the names and avatars that the directory can add. The local cache isn't
// changed here; cacheReaction does that as a separate step.
QCoro::Task<Result<ChatMessageModel>>
MessageRepositoryImpl::reactMessage(QString type, QString messageId, QString slug) {
    GuardLines<ChatMessageModel> lines{
        QStringLiteral("Reacting to message ") + messageId + QStringLiteral(" with ") + type,
        [](const ChatMessageModel& updated) {
            return QStringLiteral("Reaction added, updated message: ") + updated.id;
        },
        QStringLiteral("Error reacting to message"), QStringLiteral("Unexpected error")};
    const LifetimeToken alive = lifetime_.token();
    QCoro::Task<Result<ChatMessageModel>> call = guardedCall<ChatMessageModel, ChatMessageModel>(
        std::move(lines),
        [remote = remote_, type, messageId] { return remote->reactMessage(type, messageId); },
        same<ChatMessageModel>);
    Result<ChatMessageModel> result = co_await call;
    if (!alive) {
        // Gone with its providers: the reply goes back without the directory's names.
        co_return result;
    }
    QCoro::Task<Result<ChatMessageModel>> hydrating = hydrateGuarded(std::move(result), slug);
    Result<ChatMessageModel> hydrated = co_await hydrating;
    co_return hydrated;
}

// Needs the id of the reaction itself, not its type or user. As with reactMessage, the updated
// message comes back hydrated and the cache is left to cacheReaction.
QCoro::Task<Result<ChatMessageModel>>
MessageRepositoryImpl::removeReaction(QString messageId, QString reactionId, QString slug) {
    GuardLines<ChatMessageModel> lines{
        QStringLiteral("Removing reaction ") + reactionId + QStringLiteral(" from message ") +
            messageId,
        [](const ChatMessageModel& updated) {
            return QStringLiteral("Reaction removed, updated message: ") + updated.id;
        },
        QStringLiteral("Error removing reaction"), QStringLiteral("Unexpected error")};
    const LifetimeToken alive = lifetime_.token();
    QCoro::Task<Result<ChatMessageModel>> call = guardedCall<ChatMessageModel, ChatMessageModel>(
        std::move(lines),
        [remote = remote_, messageId, reactionId] {
            return remote->removeReaction(messageId, reactionId);
        },
        same<ChatMessageModel>);
    Result<ChatMessageModel> result = co_await call;
    if (!alive) {
        // Gone with its providers: the reply goes back without the directory's names.
        co_return result;
    }
    QCoro::Task<Result<ChatMessageModel>> hydrating = hydrateGuarded(std::move(result), slug);
    Result<ChatMessageModel> hydrated = co_await hydrating;
    co_return hydrated;
}

QCoro::Task<Result<ChatMessageModel>> MessageRepositoryImpl::forwardMessage(QString messageId,
                                                                            QString targetSlug) {
    // Not hydrated: the copy belongs to the target conversation, not this directory.
    GuardLines<ChatMessageModel> lines{
        QStringLiteral("Forwarding message ") + messageId + QStringLiteral(" to: ") + targetSlug,
        [](const ChatMessageModel& copy) {
            return QStringLiteral("Message forwarded successfully: ") + copy.id;
        },
        QStringLiteral("Error forwarding message"), QStringLiteral("Unexpected error")};
    // No lifetime token is needed, since nothing after the wait uses a member of the repository.
    // Adding a step that does would call for the token and its check, as in the methods above.
    QCoro::Task<Result<ChatMessageModel>> call = guardedCall<ChatMessageModel, ChatMessageModel>(
        std::move(lines),
        [remote = remote_, messageId, targetSlug] {
            return remote->forwardMessage(messageId, targetSlug);
        },
        same<ChatMessageModel>);
    Result<ChatMessageModel> result = co_await call;
    co_return result;
}

// The bool in a successful reply is ignored and replaced by true, so callers tell success from
// failure by the kind of Result, not by its value. The id in the success line is captured, because
// the reply contains none.
QCoro::Task<Result<bool>> MessageRepositoryImpl::deleteMessage(QString messageId) {
    GuardLines<bool> lines{
        QStringLiteral("Deleting message ") + messageId,
        [messageId](const bool&) { return QStringLiteral("Message deleted: ") + messageId; },
        QStringLiteral("Error deleting message"),
        QStringLiteral("Unexpected error deleting message")};
    QCoro::Task<Result<bool>> call = guardedCall<bool, bool>(
        std::move(lines),
        [remote = remote_, messageId] { return remote->deleteMessage(messageId); },
        [](const bool&) { return true; });
    Result<bool> result = co_await call;
    co_return result;
}

// The count is put into the text before the slug is appended, so a slug that happens to contain a
// percent sign and a digit isn't taken for a placeholder. With three ids the line reads
// "Forwarding 3 messages to: " followed by the slug.
QCoro::Task<Result<QStringList>> MessageRepositoryImpl::forwardMessagesBulk(QStringList messageIds,
                                                                            QString targetSlug) {
    GuardLines<QStringList> lines{
        QStringLiteral("Forwarding %1 messages to: ").arg(messageIds.size()) + targetSlug,
        [](const QStringList& ids) {
            return QStringLiteral("Forwarded %1 messages").arg(ids.size());
        },
        QStringLiteral("Error forwarding messages"),
        QStringLiteral("Unexpected error forwarding messages")};
    QCoro::Task<Result<QStringList>> call = guardedCall<QStringList, QStringList>(
        std::move(lines),
        [remote = remote_, messageIds, targetSlug] {
            return remote->forwardMessagesBulk(messageIds, targetSlug);
        },
        same<QStringList>);
    // The list is the server's answer, not an echo of the request; the success line counts it, so
    // five ids sent and four returned are logged as 5 and then 4.
    Result<QStringList> result = co_await call;
    co_return result;
}

// Returns the ids from the reply, so a caller that removes messages from view should go by this
// list and not by the one it passed in.
QCoro::Task<Result<QStringList>> MessageRepositoryImpl::deleteMessagesBulk(QStringList messageIds) {
    GuardLines<QStringList> lines{QStringLiteral("Deleting %1 messages").arg(messageIds.size()),
                                  [](const QStringList& ids) {
                                      return QStringLiteral("Deleted %1 messages").arg(ids.size());
                                  },
                                  QStringLiteral("Error deleting messages"),
                                  QStringLiteral("Unexpected error deleting messages")};
    QCoro::Task<Result<QStringList>> call = guardedCall<QStringList, QStringList>(
        std::move(lines),
        [remote = remote_, messageIds] { return remote->deleteMessagesBulk(messageIds); },
        same<QStringList>);
    Result<QStringList> result = co_await call;
    co_return result;
}

// Start and success are left out of the log, but both kinds of failure are kept. The reply arrives
// as a BuzzResultModel and leaves as the plain BuzzResult, so callers don't depend on the wire
// type.
QCoro::Task<Result<BuzzResult>> MessageRepositoryImpl::buzzMessage(QString messageId,
                                                                   QStringList userIds) {
    GuardLines<BuzzResult> lines{{},
                                 {},
                                 QStringLiteral("Error buzzing message"),
                                 QStringLiteral("Unexpected error buzzing message")};
    QCoro::Task<Result<BuzzResult>> call = guardedCall<BuzzResult, BuzzResultModel>(
        std::move(lines),
        [remote = remote_, messageId, userIds] { return remote->buzzMessage(messageId, userIds); },
        [](const BuzzResultModel& model) { return model.toEntity(); });
    Result<BuzzResult> result = co_await call;
    co_return result;
}

// ---- comments ----

QCoro::Task<Result<CommentResponse>>
MessageRepositoryImpl::createComment(QString content, QString messageId, QString slug) {
    // Comments aren't hydrated: the reply is converted with toEntity and returned, so names come
    // from what the server sent. That is also why the comment methods need no lifetime token.
    GuardLines<CommentResponse> lines{QStringLiteral("Creating comment on message ") + messageId,
                                      [](const CommentResponse& comment) {
                                          return QStringLiteral("Comment created: ") + comment.id;
                                      },
                                      QStringLiteral("Error creating comment"),
                                      QStringLiteral("Unexpected error creating comment")};
    QCoro::Task<Result<CommentResponse>> call = guardedCall<CommentResponse, CommentResponseModel>(
        std::move(lines),
        [remote = remote_, content, messageId, slug] {
            return remote->createComment(content, messageId, slug);
        },
        [](const CommentResponseModel& model) { return model.toEntity(); });
    Result<CommentResponse> result = co_await call;
    co_return result;
}

// The three text parameters have the same type, so the compiler won't notice a swap. The order is
// comment, content, message here and in the data source, but createComment puts the content first.
QCoro::Task<Result<CommentResponse>>
MessageRepositoryImpl::editComment(QString commentId, QString content, QString messageId) {
    GuardLines<CommentResponse> lines{QStringLiteral("Editing comment ") + commentId +
                                          QStringLiteral(" on message ") + messageId,
                                      [](const CommentResponse& comment) {
                                          return QStringLiteral("Comment edited: ") + comment.id;
                                      },
                                      QStringLiteral("Error editing comment"),
                                      QStringLiteral("Unexpected error editing comment")};
    QCoro::Task<Result<CommentResponse>> call = guardedCall<CommentResponse, CommentResponseModel>(
        std::move(lines),
        [remote = remote_, commentId, content, messageId] {
            return remote->editComment(commentId, content, messageId);
        },
        [](const CommentResponseModel& model) { return model.toEntity(); });
    Result<CommentResponse> result = co_await call;
    co_return result;
}

// A refusal isn't logged here because the error text is empty; the caller still gets the Failure
// with the server's message.
QCoro::Task<Result<CommentResponse>>
MessageRepositoryImpl::reactComment(QString commentId, QString messageId, QString type) {
    GuardLines<CommentResponse> lines{QStringLiteral("Reacting to comment ") + commentId,
                                      {},
                                      {},
                                      QStringLiteral("Unexpected error reacting to comment")};
    QCoro::Task<Result<CommentResponse>> call = guardedCall<CommentResponse, CommentResponseModel>(
        std::move(lines),
        [remote = remote_, commentId, messageId, type] {
            return remote->reactComment(commentId, messageId, type);
        },
        [](const CommentResponseModel& model) { return model.toEntity(); });
    Result<CommentResponse> result = co_await call;
    co_return result;
}

// Has three outcomes that callers must keep apart: a Failure, a Success with the updated comment,
// and a Success without one. The last means the removal went through but the reply held no
// comment, so the caller has to update its own copy.
QCoro::Task<Result<std::optional<CommentResponse>>>
MessageRepositoryImpl::removeCommentReact(QString commentId, QString messageId,
                                          QString reactionId) {
    using Reply = std::optional<CommentResponse>;
    GuardLines<Reply> lines{QStringLiteral("Removing react ") + reactionId +
                                QStringLiteral(" from comment ") + commentId,
                            {},
                            {},
                            QStringLiteral("Unexpected error removing comment react")};
    QCoro::Task<Result<Reply>> call = guardedCall<Reply, std::optional<CommentResponseModel>>(
        std::move(lines),
        [remote = remote_, commentId, messageId, reactionId] {
            return remote->removeCommentReact(commentId, messageId, reactionId);
        },
        [](const std::optional<CommentResponseModel>& model) -> Reply {
            // The return type of this lambda is written out because its two returns differ,
            // std::nullopt here and a CommentResponse below, and a lambda can't deduce one type
            // from both.
            if (!model) {
                return std::nullopt;
            }
            return model->toEntity();
        });
    Result<Reply> result = co_await call;
    co_return result;
}

// Works like deleteMessage: a success becomes true whatever bool the server sent, and the success
// line uses the captured comment id.
QCoro::Task<Result<bool>> MessageRepositoryImpl::deleteComment(QString commentId,
                                                               QString messageId) {
    GuardLines<bool> lines{
        QStringLiteral("Deleting comment ") + commentId + QStringLiteral(" on message ") +
            messageId,
        [commentId](const bool&) { return QStringLiteral("Comment deleted: ") + commentId; },
        QStringLiteral("Error deleting comment"),
        QStringLiteral("Unexpected error deleting comment")};
    QCoro::Task<Result<bool>> call = guardedCall<bool, bool>(
        std::move(lines),
        [remote = remote_, commentId, messageId] {
            return remote->deleteComment(commentId, messageId);
        },
        [](const bool&) { return true; });
    Result<bool> result = co_await call;
    co_return result;
}

// The element type changes on the way, so the list is converted by commentEntities and not by
// `same`. The count in the success line is taken after that conversion.
QCoro::Task<Result<QList<CommentResponse>>> MessageRepositoryImpl::getComments(QString messageId,
                                                                               QString slug) {
    GuardLines<QList<CommentResponse>> lines{
        QStringLiteral("Fetching comments for message ") + messageId,
        [](const QList<CommentResponse>& comments) {
            return QStringLiteral("Fetched %1 comments").arg(comments.size());
        },
        QStringLiteral("Error fetching comments"),
        QStringLiteral("Unexpected error fetching comments")};
    QCoro::Task<Result<QList<CommentResponse>>> call =
        guardedCall<QList<CommentResponse>, QList<CommentResponseModel>>(
            std::move(lines),
            [remote = remote_, messageId, slug] { return remote->getComments(messageId, slug); },
            commentEntities);
    Result<QList<CommentResponse>> result = co_await call;
    co_return result;
}

// The data source already returns EditLogEntry values, hence `same` as the convert step and no
// model type.
QCoro::Task<Result<QList<EditLogEntry>>> MessageRepositoryImpl::getEditLogs(QString messageId) {
    GuardLines<QList<EditLogEntry>> lines{
        QStringLiteral("Fetching edit logs for message ") + messageId,
        [](const QList<EditLogEntry>& entries) {
            return QStringLiteral("Got %1 edit log entries").arg(entries.size());
        },
        QStringLiteral("Error fetching edit logs"),
        QStringLiteral("Unexpected error fetching edit logs")};
    QCoro::Task<Result<QList<EditLogEntry>>> call =
        guardedCall<QList<EditLogEntry>, QList<EditLogEntry>>(
            std::move(lines),
            [remote = remote_, messageId] { return remote->getEditLogs(messageId); },
            same<QList<EditLogEntry>>);
    Result<QList<EditLogEntry>> result = co_await call;
    co_return result;
}

// ---- pass-throughs ----

QCoro::Task<Result<bool>> MessageRepositoryImpl::startAutoDelete(QString messageId) {
    // Neither logs nor catches: a refusal comes back as a Failure, but an exception from the data
    // source goes on to whoever awaits this task. The same is true of the other methods in this
    // section.
    QCoro::Task<Result<bool>> call = remote_->startAutoDelete(messageId);
    Result<bool> result = co_await call;
    co_return result;
}

QCoro::Task<Result<bool>> MessageRepositoryImpl::autoDelete(QString messageId) {
    QCoro::Task<Result<bool>> call = remote_->autoDelete(messageId);
    Result<bool> result = co_await call;
    co_return result;
}

// The order of the arguments differs from that of the data source, which takes message, reaction,
// user, type and then the flag. Four of the five are strings, so a mix-up would compile and write
// wrong data to the cache.
QCoro::Task<void> MessageRepositoryImpl::cacheReaction(bool added, QString type, QString messageId,
                                                       QString reactionId, QString userId) {
    QCoro::Task<void> merging =
        local_->mergeReactionIntoCache(messageId, reactionId, userId, type, added);
    co_await merging;
}

// One reader is merged into a batch of messages in a single call. Only the cache is touched;
// telling the server is the work of seenMessage.
QCoro::Task<void> MessageRepositoryImpl::cacheSeenBy(QStringList messageIds, SeenBy seenBy,
                                                     QString slug) {
    QCoro::Task<void> merging = local_->mergeSeenIntoCache(slug, messageIds, seenBy);
    co_await merging;
}

// The user's id, name and avatar are handed to the store along with the slug, so the caller
// supplies the sender's identity for messages that haven't reached the server. Here too the order
// changes: the avatar comes first in this method and last in the store's.
QCoro::Task<QList<ChatMessage>>
MessageRepositoryImpl::getPendingSends(std::optional<QString> avatar, QString userId,
                                       QString userName, QString slug) {
    QCoro::Task<QList<ChatMessage>> reading =
        local_->pendingForSlug(slug, userId, userName, avatar);
    QList<ChatMessage> pending = co_await reading;
    co_return pending;
}

// Pairs with removePendingSend, which takes a temporary id and no slug; the caller has to remove
// the entry itself, as sendMessage doesn't touch the pending store.
QCoro::Task<void> MessageRepositoryImpl::savePendingSend(ChatMessage message, QString slug) {
    QCoro::Task<void> saving = local_->savePending(std::move(message), slug);
    co_await saving;
}

QCoro::Task<void> MessageRepositoryImpl::removePendingSend(QString tempId) {
    QCoro::Task<void> removing = local_->removePending(tempId);
    co_await removing;
}

// ---- seen marks ----

void MessageRepositoryImpl::startMarkSeenUpTo(const QString& slug, const QDateTime& upTo) {
    // Dropping the task leaves it running: QCoro frees the frame when it finishes.
    QCoro::Task<void> marking = markSeenDetached(local_, slug, upTo);
    // The coroutine has its own copies of local_, the slug and the time, so the references given
    // to this method may end as soon as it returns.
    Q_UNUSED(marking);
}

// Does its work without waiting: it sends the event, starts the cache write and sets the timer
// before it returns. A success means that the event was handed to the socket, not that the server
// has recorded it; the echo or the timer settles that later.
Result<bool> MessageRepositoryImpl::seenViaSocket(const QString& messageId,
                                                  const std::optional<QString>& readerId,
                                                  const QDateTime& seenUpTo, const QString& slug) {
    // Without a reader id there is nobody to address the event to. The Failure sends seenMessage
    // on to HTTP, so a missing id costs the quick path but not the seen mark.
    if (!readerId || readerId->isEmpty()) {
        devLog(QStringLiteral("MessageRepository: seen whisper skipped for ") + messageId +
               QStringLiteral(" — no readerId"));
        return Failure{QString::fromUtf8(seenNoReader)};
    }
    const bool sent =
        sendPrivateClientEvent(*readerId, QStringLiteral("client-message-seen"),
                               QJsonObject{{QStringLiteral("message_id"), messageId}});
    if (!sent) {
        devLog(QStringLiteral("MessageRepository: seen whisper not sent for ") + messageId +
               QStringLiteral(" — socket unavailable"));
        return Failure{QString::fromUtf8(seenNotSent)};
    }
    devLog(QStringLiteral("MessageRepository: seen whisper sent for ") + messageId);
    // The cache is marked on sending, without waiting for the echo. Placing this after the check
    // of `sent` leaves the cache alone when the event failed; the HTTP path then marks it once the
    // server has agreed.
    startMarkSeenUpTo(slug, seenUpTo);
    // Started only for an event that went out. On the HTTP path the reply itself is the
    // confirmation, so no timer is needed there.
    armSeenAck(messageId);
    return Success<bool>{true};
}

// Tries the socket and uses HTTP if that fails, so the caller gets one Result for both. On the
// socket path it returns without a wait and a late fallback is left to the timer; on the HTTP path
// the Result is the server's answer.
QCoro::Task<Result<bool>> MessageRepositoryImpl::seenMessage(QString messageId,
                                                             std::optional<QString> readerId,
                                                             QDateTime seenUpTo, QString slug) {
    std::exception_ptr thrown;
    try {
        // The reason for the socket's failure isn't passed on: it is replaced by the outcome of
        // the HTTP call, and the details stay in the log.
        Result<bool> viaSocket = seenViaSocket(messageId, readerId, seenUpTo, slug);
        if (viaSocket.isSuccess()) {
            co_return viaSocket;
        }
        devLog(QStringLiteral("MessageRepository: seen whisper not sent for ") + messageId +
               QStringLiteral(" — falling back to HTTP"));
        devLog(QStringLiteral("MessageRepository: Marking message as seen: ") + messageId);
        // Taken after the socket attempt but before the first wait, which is early enough, since
        // nothing above this line suspends.
        const LifetimeToken alive = lifetime_.token();
        QCoro::Task<Result<bool>> call = remote_->seenMessage(messageId);
        const Result<bool> result = co_await call;
        if (const Failure* failure = result.failure()) {
            devLog(QStringLiteral("MessageRepository: Error marking message as seen - ") +
                   failure->message);
            co_return *failure;
        }
        devLog(QStringLiteral("MessageRepository: Message marked as seen successfully"));
        // startMarkSeenUpTo reads local_, so a repository that went away during the request skips
        // the cache write. The server has the mark by then, and the caller still gets its success.
        if (alive) {
            startMarkSeenUpTo(slug, seenUpTo);
        }
        // Passes on the server's own bool, unlike the delete methods, which report true for each
        // success.
        co_return Success<bool>{result.success()->data};
    } catch (...) {
        thrown = std::current_exception();
    }
    devLog(QStringLiteral("MessageRepository: Unexpected error - ") + exceptionText(thrown));
    co_return Failure{ExceptionHandler::handleException(thrown), thrown};
}

// Keeps at most one timer per message id. Calling it twice for the same id cancels the first timer
// and starts a full new wait; without the cancel both would fire and the server would be told
// twice.
void MessageRepositoryImpl::armSeenAck(const QString& messageId) {
    if (const auto existing = seenAckTimers_.constFind(messageId);
        existing != seenAckTimers_.cend()) {
        time_.cancel(existing.value());
        seenAckTimers_.erase(existing);
    }
    // The timer dies with timerContext_, so `this` is alive whenever it fires.
    const TimeSource::TimerId timer = time_.singleShot(
        seenAckTimeoutMs, timerContext_.get(), [this, messageId] { onSeenAckTimeout(messageId); });
    // The stored id is what confirmSeenAck needs to stop the timer, so an entry in seenAckTimers_
    // stands for an event whose echo is still awaited.
    seenAckTimers_.insert(messageId, timer);
}

void MessageRepositoryImpl::onSeenAckTimeout(const QString& messageId) {
    // The timer has fired and its id is spent. Dropping the entry first means that an echo
    // arriving from now on finds nothing to cancel and is passed over.
    seenAckTimers_.remove(messageId);
    devLog(QStringLiteral("MessageRepository: no MessageSeen echo for ") + messageId +
           QStringLiteral(" in 5s — falling back to HTTP"));
    // The cache was marked when the client event went out; only the server is told now.
    QCoro::Task<void> sending = seenOverHttp(remote_, messageId);
    Q_UNUSED(sending);
}

// Called with the ids whose seen echo has come in. Stopping the timer is what prevents the HTTP
// fallback, so an id missing from this list leads to a second report to the server after the
// timeout.
void MessageRepositoryImpl::confirmSeenAck(QStringList messageIds) {
    for (const QString& messageId : messageIds) {
        const auto timer = seenAckTimers_.constFind(messageId);
        // An id without a timer is normal: its mark may have gone by HTTP, its timer may have
        // fired already, or the id may stand twice in the list, in which case the first round
        // removed the entry.
        if (timer == seenAckTimers_.cend()) {
            continue;
        }
        time_.cancel(timer.value());
        // Erasing inside the loop does no harm, because the loop runs over the list of ids and
        // looks each one up afresh, so no iterator into the hash is used again.
        seenAckTimers_.erase(timer);
        devLog(QStringLiteral("MessageRepository: seen echo confirmed for ") + messageId);
    }
}
