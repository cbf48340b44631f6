/*
 * Keeps the comment thread of one report and applies changes to it from two directions, repository
 * answers and socket events. Building the state subscribes to the socket and queues a first load;
 * the user's actions await the repository and then write the result. After a wait, a lifetime
 * token and a generation number decide whether the answer may still be applied. Changes are made
 * on a copy of the state and published through update(). Comments are matched by id, so an own
 * comment that arrives both as an answer and as an event is kept once.
 */
#include "features/conversation/presentation/report/providers/comment_notifier.h"

#include "core/logging/dev_log.h"
#include "core/socket/reverb_providers.h"
#include "core/socket/reverb_service.h"
#include "core/socket/socket_channels.h"
#include "core/socket/socket_payload.h"
#include "features/conversation/data/models/comment_response_model.h"
#include "features/conversation/domain/repositories/message_repository.h"
#include "features/conversation/presentation/report/providers/report_providers.h"

#include "framework/async/time_source.h"

#include <QJsonObject>
#include <QMetaObject>

#include <exception>

namespace {

const QString kCommentNotifierLogName = QStringLiteral("CommentNotifier");

// The report a comment event belongs to: `message_id` of its `data` object, else of the
// payload; a number is read as its decimal text.
std::optional<QString> commentParentMessageId(const QJsonObject& payload) {
    const QJsonValue nested = payload.value(QStringLiteral("data"));
    // An object under `data` is taken even if it has no `message_id`; the outer payload is read
    // when `data` is missing or is not an object.
    const QJsonObject source = nested.isObject() ? nested.toObject() : payload;
    const QJsonValue raw = source.value(QStringLiteral("message_id"));
    QString id;
    if (raw.isString()) {
        id = raw.toString();
    } else if (raw.isDouble()) {
        // Going through qint64 keeps the text in plain digits: 1234567 becomes "1234567", whereas
        // QString::number on the double would give "1.23457e+06".
        id = QString::number(qint64(raw.toDouble()));
    }
    // A missing, null or boolean id leaves the text empty and ends here too, so callers see one
    // kind of "no parent".
    if (id.isEmpty()) {
        return std::nullopt;
    }
    return id;
}

qsizetype commentIndexOf(const QList<CommentResponse>& comments, const QString& id) {
    for (qsizetype i = 0; i < comments.size(); ++i) {
        if (comments.at(i).id == id) {
            return i;
        }
    }
    return -1;
}

// An exception_ptr cannot be inspected directly, so it is thrown again and sorted by type. The
// pointer must not be null; both callers pass std::current_exception() from inside a catch block.
QString commentExceptionText(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

} // namespace

// The handlers hold a plain `this`, so they are unbound before the object goes.
CommentNotifier::~CommentNotifier() {
    unsubscribeFromCommentEvents();
}

// Can run again on the same object, so it first drops the handlers of the previous run. It returns
// a loading state at once and leaves the request to a queued call.
CommentState CommentNotifier::build(Ref& ref) {
    unsubscribeFromCommentEvents();
    repository_ = ref.watch(messageRepositoryProvider);
    socket_ = ref.read(reverbServiceProvider);
    // Set before the subscription below because both socket handlers read the clock through this
    // pointer.
    time_ = &ref.timeSource();
    // Coroutines carry the number they started under and hand it to current() after their wait,
    // which ties an answer to the build that asked for it.
    const int generation = ++generation_;
    ref.onDispose([this] { unsubscribeFromCommentEvents(); });
    subscribeToCommentEvents();
    // Started once the state exists, so the answer never lands inside this build.
    QMetaObject::invokeMethod(
        ref.lifetime(),
        [this, alive = guard(), generation] {
            // This runs in a later turn of the event loop, when the notifier may be gone or
            // rebuilt. The token is tested first, so current() is not called on a destroyed
            // object.
            if (alive && current(alive, generation)) {
                QCoro::Task<void> loading = runLoad(this, alive, generation);
                Q_UNUSED(loading);
            }
        },
        Qt::QueuedConnection);
    // Loading is already true before the queued request starts, so a loadComments() call in
    // between returns without sending a second one.
    return CommentState{.isLoading = true};
}

void CommentNotifier::subscribeToCommentEvents() {
    // Without a socket the thread still loads and can be edited; it just gets no live events.
    if (!socket_) {
        return;
    }
    // Both handlers capture this token and test it before they touch `this`.
    const LifetimeToken alive = guard();
    ReverbHandlerMap handlers;
    handlers.emplace_back(QStringLiteral("NewComment"), [this, alive](const QJsonValue& payload) {
        if (alive) {
            handleNewComment(payload);
        }
    });
    handlers.emplace_back(QStringLiteral("CommentModified"),
                          [this, alive](const QJsonValue& payload) {
                              if (alive) {
                                  handleCommentModified(payload);
                              }
                          });
    // The channel is chosen by the conversation's slug, not by the report, so comments of other
    // reports can arrive here too. handleNewComment drops those by parent id, and
    // handleCommentModified ignores ids it does not hold.
    binding_ = socket_->bindOnly(SocketChannels::presenceChat(key_.slug), handlers);
}

void CommentNotifier::unsubscribeFromCommentEvents() {
    // The conversation's message state owns the channel: only the handlers go.
    binding_.dispose(false);
    // Leaves an empty binding behind, as this method is reached from build, from the dispose
    // callback and from the destructor.
    binding_ = {};
}

// Loads the thread again on request. A call during a running load does nothing, and the comments
// already held stay in the state while the request is under way.
QCoro::Task<void> CommentNotifier::loadComments() {
    if (state().isLoading) {
        co_return;
    }
    CommentState next = state();
    next.isLoading = true;
    next.error.reset();
    update(std::move(next));
    QCoro::Task<void> loading = runLoad(this, guard(), generation_);
    co_await loading;
}

// Shared by the first load and by loadComments(). The caller sets isLoading beforehand; this
// coroutine clears it on success and on failure. The notifier comes in as `self` and is not
// touched after the wait until the token has been tested.
QCoro::Task<void> CommentNotifier::runLoad(CommentNotifier* self, LifetimeToken alive,
                                           int generation) {
    devLog(QStringLiteral("CommentNotifier: Loading comments for message ") + self->key_.messageId);
    // A local shared_ptr keeps this repository alive for the whole request, even if a rebuild
    // replaces the member.
    const std::shared_ptr<MessageRepository> repository = self->repository_;
    QCoro::Task<Result<QList<CommentResponse>>> request =
        repository->getComments(self->key_.messageId, self->key_.slug);
    const Result<QList<CommentResponse>> result = co_await request;
    if (!alive || !self->current(alive, generation)) {
        co_return;
    }
    // Copied after the wait, not before, so changes made to other fields meanwhile are kept.
    CommentState next = self->state();
    next.isLoading = false;
    if (const auto* success = result.success()) {
        devLog(QStringLiteral("CommentNotifier: Loaded %1 comments").arg(success->data.size()));
        next.comments = success->data;
        next.error.reset();
    } else {
        devLog(QStringLiteral("CommentNotifier: Error loading comments - ") +
               result.failure()->message);
        // A failure sets the message and leaves the earlier comments in place.
        next.error = result.failure()->message;
    }
    self->update(std::move(next));
}

// Sends one comment at a time: a second call while isSending is set returns without a request, so
// a double press posts once. The comment joins the list after the server has answered, since its
// id comes from there.
QCoro::Task<void> CommentNotifier::createComment(QString content) {
    if (state().isSending) {
        co_return;
    }
    const LifetimeToken alive = guard();
    const int generation = generation_;
    CommentState sending = state();
    sending.isSending = true;
    sending.error.reset();
    update(std::move(sending));
    devLog(QStringLiteral("CommentNotifier: Creating comment on message ") + key_.messageId);
    const std::shared_ptr<MessageRepository> repository = repository_;
    QCoro::Task<Result<CommentResponse>> request =
        repository->createComment(content, key_.messageId, key_.slug);
    const Result<CommentResponse> result = co_await request;
    if (!alive || !current(alive, generation)) {
        co_return;
    }
    // A fresh copy of the state: comments that socket events appended during the wait would be
    // lost if the copy from before the request were written back.
    CommentState next = state();
    next.isSending = false;
    if (const auto* success = result.success()) {
        const CommentResponse& created = success->data;
        devLog(QStringLiteral("CommentNotifier: Comment created: ") + created.id);
        // Its NewComment event may have come first.
        if (commentIndexOf(next.comments, created.id) < 0) {
            next.comments.append(created);
        }
        next.error.reset();
    } else {
        devLog(QStringLiteral("CommentNotifier: Error creating comment - ") +
               result.failure()->message);
        next.error = result.failure()->message;
    }
    update(std::move(next));
}

// The isEditing flag covers the whole thread, so an edit of a second comment is ignored while the
// first is still waiting for its answer.
QCoro::Task<void> CommentNotifier::editComment(QString commentId, QString content) {
    if (state().isEditing) {
        co_return;
    }
    const LifetimeToken alive = guard();
    const int generation = generation_;
    CommentState editing = state();
    editing.isEditing = true;
    editing.error.reset();
    update(std::move(editing));
    devLog(QStringLiteral("CommentNotifier: Editing comment %1 on message %2")
               .arg(commentId, key_.messageId));
    const std::shared_ptr<MessageRepository> repository = repository_;
    QCoro::Task<Result<CommentResponse>> request =
        repository->editComment(commentId, content, key_.messageId);
    const Result<CommentResponse> result = co_await request;
    if (!alive || !current(alive, generation)) {
        co_return;
    }
    CommentState next = state();
    next.isEditing = false;
    if (const auto* success = result.success()) {
        devLog(QStringLiteral("CommentNotifier: Comment edited: ") + success->data.id);
        // Replaces the comment where it stands. If it was removed during the wait nothing matches,
        // and the edit does not bring it back.
        for (CommentResponse& comment : next.comments) {
            if (comment.id == success->data.id) {
                comment = success->data;
            }
        }
        next.error.reset();
    } else {
        devLog(QStringLiteral("CommentNotifier: Error editing comment - ") +
               result.failure()->message);
        next.error = result.failure()->message;
    }
    update(std::move(next));
}

// Removes the comment after the server has confirmed, so a failure needs no rollback. There is no
// busy flag, so several deletions can overlap; each takes out its own id, and an id already gone
// changes nothing.
QCoro::Task<void> CommentNotifier::deleteComment(QString commentId) {
    const LifetimeToken alive = guard();
    const int generation = generation_;
    devLog(QStringLiteral("CommentNotifier: Deleting comment ") + commentId);
    const std::shared_ptr<MessageRepository> repository = repository_;
    QCoro::Task<Result<bool>> request = repository->deleteComment(commentId, key_.messageId);
    const Result<bool> result = co_await request;
    if (!alive || !current(alive, generation)) {
        co_return;
    }
    CommentState next = state();
    if (result.isSuccess()) {
        devLog(QStringLiteral("CommentNotifier: Comment deleted: ") + commentId);
        next.comments.removeIf(
            [&commentId](const CommentResponse& comment) { return comment.id == commentId; });
        next.error.reset();
    } else {
        devLog(QStringLiteral("CommentNotifier: Error deleting comment - ") +
               result.failure()->message);
        next.error = result.failure()->message;
    }
    update(std::move(next));
}

// Sets no busy flag, so reactions can overlap. The server's answer is the full comment and
// replaces the held one, so no reaction counts are worked out here.
QCoro::Task<void> CommentNotifier::reactComment(QString commentId, QString type) {
    const LifetimeToken alive = guard();
    const int generation = generation_;
    devLog(QStringLiteral("CommentNotifier: Reacting to comment %1 with %2").arg(commentId, type));
    const std::shared_ptr<MessageRepository> repository = repository_;
    QCoro::Task<Result<CommentResponse>> request =
        repository->reactComment(commentId, key_.messageId, type);
    const Result<CommentResponse> result = co_await request;
    if (!alive || !current(alive, generation)) {
        co_return;
    }
    if (const auto* success = result.success()) {
        replaceComment(success->data, true);
        co_return;
    }
    devLog(QStringLiteral("CommentNotifier: Error reacting to comment - ") +
           result.failure()->message);
    CommentState next = state();
    next.error = result.failure()->message;
    update(std::move(next));
}

// Works like reactComment, except that a successful answer may come without a comment.
QCoro::Task<void> CommentNotifier::removeCommentReact(QString commentId, QString reactId) {
    const LifetimeToken alive = guard();
    const int generation = generation_;
    devLog(QStringLiteral("CommentNotifier: Removing react %1 from comment %2")
               .arg(reactId, commentId));
    const std::shared_ptr<MessageRepository> repository = repository_;
    QCoro::Task<Result<std::optional<CommentResponse>>> request =
        repository->removeCommentReact(commentId, key_.messageId, reactId);
    const Result<std::optional<CommentResponse>> result = co_await request;
    if (!alive || !current(alive, generation)) {
        co_return;
    }
    if (const auto* success = result.success()) {
        // With no comment in the answer the list stays as it is, and the state is published just
        // when there is an old error to clear.
        if (success->data) {
            replaceComment(*success->data, true);
        } else if (state().error) {
            CommentState next = state();
            next.error.reset();
            update(std::move(next));
        }
        co_return;
    }
    devLog(QStringLiteral("CommentNotifier: Error removing comment react - ") +
           result.failure()->message);
    CommentState next = state();
    next.error = result.failure()->message;
    update(std::move(next));
}

// Returns early when there is no error, which avoids publishing a state that has not changed.
void CommentNotifier::clearError() {
    if (!state().error) {
        return;
    }
    CommentState next = state();
    next.error.reset();
    update(std::move(next));
}

// Swaps in the new version at the same position and never appends: an unknown id leaves the list
// unchanged. The state is published either way. Inside this method `clearError` is the flag, which
// hides the method of that name.
void CommentNotifier::replaceComment(const CommentResponse& comment, bool clearError) {
    CommentState next = state();
    for (CommentResponse& existing : next.comments) {
        if (existing.id == comment.id) {
            existing = comment;
        }
    }
    if (clearError) {
        next.error.reset();
    }
    update(std::move(next));
}

// Takes a socket event through decoding, the parent check and the duplicate check before
// appending. Exceptions are logged and stop here, so a malformed event does not reach the socket
// code that called the handler.
void CommentNotifier::handleNewComment(const QJsonValue& payload) {
    try {
        const std::optional<QJsonObject> decoded =
            decodeSocketPayload(payload, QStringLiteral("NewComment"));
        if (!decoded) {
            return;
        }
        // An event is dropped when it names another report: on the sheet of "7", a numeric 7 is
        // read as "7" and passes, while 8 is turned away. An event that names no parent passes as
        // well.
        if (const std::optional<QString> parent = commentParentMessageId(*decoded);
            parent && *parent != key_.messageId) {
            devLog(
                QStringLiteral("Socket NewComment dropped: belongs to thread %1, this sheet is %2")
                    .arg(*parent, key_.messageId),
                kCommentNotifierLogName);
            return;
        }
        const CommentResponse comment =
            CommentResponseModel::fromReply(*decoded, time_->now()).toEntity();
        // Without an id it could never be told apart from the own create's copy.
        if (comment.id.isEmpty() || commentIndexOf(state().comments, comment.id) >= 0) {
            return;
        }
        // Goes at the end of the list, as createComment does, so both ways of arrival give the
        // same position.
        CommentState next = state();
        next.comments.append(comment);
        devLog(QStringLiteral("Socket NewComment: commentId=%1, thread=%2, total=%3")
                   .arg(comment.id, key_.messageId)
                   .arg(next.comments.size()),
               kCommentNotifierLogName);
        update(std::move(next));
    } catch (...) {
        devLog(QStringLiteral("Error handling socket NewComment: ") +
                   commentExceptionText(std::current_exception()),
               kCommentNotifierLogName);
    }
}

// Updates a comment already in the list and never adds one. No parent check is needed, because a
// comment of another report has an id that is not found here.
void CommentNotifier::handleCommentModified(const QJsonValue& payload) {
    try {
        const std::optional<QJsonObject> decoded =
            decodeSocketPayload(payload, QStringLiteral("CommentModified"));
        if (!decoded) {
            return;
        }
        const CommentResponse comment =
            CommentResponseModel::fromReply(*decoded, time_->now()).toEntity();
        const qsizetype at = commentIndexOf(state().comments, comment.id);
        if (at < 0) {
            return;
        }
        devLog(QStringLiteral("Socket CommentModified: commentId=%1, reacts=%2")
                   .arg(comment.id)
                   .arg(comment.reactions.size()),
               kCommentNotifierLogName);
        CommentState next = state();
        // The index was found in the state just before, and nothing suspends in between, so it
        // still fits this copy.
        next.comments[at] = comment;
        update(std::move(next));
    } catch (...) {
        devLog(QStringLiteral("Error handling socket CommentModified: ") +
                   commentExceptionText(std::current_exception()),
               kCommentNotifierLogName);
    }
}
