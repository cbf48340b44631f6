/*
 * Serves the company assistant's messages by combining a remote source with a local cache. Remote
 * answers arrive as a Result: a Failure is handed on unchanged, and a success is mapped to the
 * domain type. Fetching the first page of a slug also starts a cache write that the caller does
 * not wait for; the other cache writes are awaited. The delta sync only reports deleted ids and
 * leaves purging to its caller. Answer streams come straight from the remote source without
 * passing through the cache.
 */
#include "features/ask/data/repositories/message_repository_impl.h"

#include "core/logging/dev_log.h"
#include "core/network/exception_handler.h"
#include "features/ask/data/datasources/ask_answer_stream.h"
#include "features/ask/data/datasources/ask_message_local_data_source.h"
#include "features/ask/data/datasources/message_remote_data_source.h"

namespace ask {

namespace {

// Must be called from inside a catch block, because std::current_exception gives a null pointer
// elsewhere. The Failure keeps the original exception beside the handled form.
Failure askRepositoryFailure() {
    const std::exception_ptr error = std::current_exception();
    return Failure{ExceptionHandler::handleException(error), error};
}

// Builds one ChatMessage per model in the same order; an empty list gives an empty list.
QList<ChatMessage> askPlainList(const QList<ChatMessageModel>& models) {
    return QList<ChatMessage>(models.cbegin(), models.cend());
}

// Written without waiting: the caller has its page, the cache catches up on its own.
QCoro::Task<void> askReplaceWindow(std::shared_ptr<AskMessageLocalDataSource> local,
                                   QDateTime cachedAt, QList<ChatMessage> messages, QString slug) {
    // The final true selects replacement of the slug's window, where cacheMessages passes false.
    // The parameters are taken by value so that this coroutine's own frame keeps the store and the
    // messages alive after getMessageList has returned.
    QCoro::Task<void> writing = local->cacheMessages(cachedAt, messages, slug, true);
    co_await writing;
}

} // namespace

MessageRepositoryImpl::MessageRepositoryImpl(std::shared_ptr<MessageRemoteDataSource> remote,
                                             std::shared_ptr<AskMessageLocalDataSource> local,
                                             TimeSource& time)
    : remote_(std::move(remote)), local_(std::move(local)), time_(time) {
}

QCoro::Task<Result<QList<ChatMessage>>>
MessageRepositoryImpl::getMessageList(std::optional<int> page, std::optional<int> pageSize,
                                      QString slug) {
    try {
        // Taken before the first suspension, while the repository certainly exists. The token sits
        // in the coroutine frame, so it can still be asked after the await, when the members may
        // be gone.
        const LifetimeToken alive = lifetime_.token();
        // An empty slug is sent as no slug at all, not as an empty text.
        QCoro::Task<Result<MessageListResponse>> request = remote_->getMessageList(
            page, pageSize, slug.isEmpty() ? std::nullopt : std::optional<QString>(slug));
        const Result<MessageListResponse> result = co_await request;
        // Has to come before success() is dereferenced below. A failed request also leaves the
        // cache as it was.
        if (const Failure* failure = result.failure()) {
            co_return *failure;
        }
        const QList<ChatMessage> messages = askPlainList(result.success()->data.data);
        // The token is tested first, so short-circuiting keeps a destroyed repository's local_ and
        // time_ untouched; the page is still returned. No page, 1, 0 or a negative page counts as
        // the first; page 2 is returned without caching, because replacing the window with it
        // would drop the newer rows. An empty slug gives the cache no key.
        if (alive && (!page || *page <= 1) && !slug.isEmpty()) {
            // A QCoro task starts at once and keeps running after its Task object is destroyed, so
            // leaving this scope does not cancel the write.
            QCoro::Task<void> writing = askReplaceWindow(local_, time_.now(), messages, slug);
            Q_UNUSED(writing);
        }
        co_return Success<QList<ChatMessage>>{messages};
    } catch (...) {
        co_return askRepositoryFailure();
    }
}

QCoro::Task<Result<QList<ChatMessage>>> MessageRepositoryImpl::getCachedMessages(QString slug) {
    try {
        QCoro::Task<QList<ChatMessageModel>> reading = local_->getCachedMessages(slug);
        const QList<ChatMessageModel> models = co_await reading;
        co_return Success<QList<ChatMessage>>{askPlainList(models)};
    } catch (...) {
        co_return askRepositoryFailure();
    }
}

QCoro::Task<Result<void>> MessageRepositoryImpl::cacheMessages(QList<ChatMessage> messages,
                                                               QString slug) {
    // The false keeps this from being the window replacement that a first page triggers. The clock
    // is read when the write starts.
    QCoro::Task<void> writing = local_->cacheMessages(time_.now(), messages, slug, false);
    co_await writing;
    co_return Success<void>{};
}

QCoro::Task<Result<void>> MessageRepositoryImpl::purgeCachedMessages(QStringList ids) {
    QCoro::Task<void> purging = local_->purgeByIds(ids);
    co_await purging;
    co_return Success<void>{};
}

QCoro::Task<Result<void>> MessageRepositoryImpl::clearCachedMessages(QString slug) {
    QCoro::Task<void> clearing = local_->clearSlug(slug);
    co_await clearing;
    co_return Success<void>{};
}

QCoro::Task<Result<std::optional<MessageCursor>>>
MessageRepositoryImpl::getCachedMessageCursor(QString slug) {
    QCoro::Task<std::optional<MessageCursor>> reading = local_->getCursor(slug);
    const std::optional<MessageCursor> cursor = co_await reading;
    co_return Success<std::optional<MessageCursor>>{cursor};
}

QCoro::Task<Result<MessageCheckResult>>
MessageRepositoryImpl::checkMessages(std::optional<QDateTime> since, QString slug) {
    try {
        QCoro::Task<Result<MessageCheckResponse>> request = remote_->checkMessages(since, slug);
        const Result<MessageCheckResponse> result = co_await request;
        if (const Failure* failure = result.failure()) {
            co_return *failure;
        }
        // Refers into result, which stays in the coroutine frame until the function ends, so no
        // copy is needed.
        const MessageCheckResponse& response = result.success()->data;
        MessageCheckResult check;
        check.check.needToSync = response.needToSync;
        check.check.reset = response.reset;
        // Without a server time the field keeps its default value from MessageCheckResult.
        if (response.latestUpdatedAt) {
            check.check.latestUpdatedAt = *response.latestUpdatedAt;
        }
        co_return Success<MessageCheckResult>{check};
    } catch (...) {
        co_return askRepositoryFailure();
    }
}

QCoro::Task<Result<AskMessageSyncResult>>
MessageRepositoryImpl::syncMessages(std::optional<QString> sinceId, QString slug, QString since) {
    try {
        QCoro::Task<Result<MessageSyncResponse>> request =
            remote_->syncMessages(sinceId, slug, since);
        const Result<MessageSyncResponse> result = co_await request;
        if (const Failure* failure = result.failure()) {
            co_return *failure;
        }
        const MessageSyncResponse& page = result.success()->data;
        AskMessageSyncResult sync;
        // Rows that are not flagged contribute nothing to the result. A missing source object, a
        // missing key or a value that is not a boolean counts as not deleted, so of three rows
        // with true, false and no flag only the first id is collected.
        for (const ChatMessageModel& message : page.messages) {
            if (message.sourceJson &&
                message.sourceJson->value(QLatin1String("is_deleted")).toBool(false)) {
                sync.deletedIds.append(message.id);
            }
        }
        // The paging fields are copied even when no row was deleted, so an empty deletedIds does
        // not mean the sync has finished; hasMore tells that.
        sync.hasMore = page.hasMore;
        sync.nextSince = page.nextSince;
        sync.nextSinceId = page.nextSinceId;
        sync.reset = page.reset;
        co_return Success<AskMessageSyncResult>{sync};
    } catch (...) {
        co_return askRepositoryFailure();
    }
}

QCoro::Task<Result<ChatMessage>> MessageRepositoryImpl::seeMoreMessage(QString id) {
    QCoro::Task<Result<ChatMessageModel>> request = remote_->seeMoreMessage(id);
    const Result<ChatMessageModel> result = co_await request;
    if (const Failure* failure = result.failure()) {
        co_return *failure;
    }
    co_return Success<ChatMessage>{result.success()->data};
}

QCoro::Task<Result<ChatMessage>> MessageRepositoryImpl::getMessageById(QString id) {
    QCoro::Task<Result<ChatMessageModel>> request = remote_->getMessageById(id);
    const Result<ChatMessageModel> result = co_await request;
    if (const Failure* failure = result.failure()) {
        co_return *failure;
    }
    co_return Success<ChatMessage>{result.success()->data};
}

std::shared_ptr<AskAnswerStream>
MessageRepositoryImpl::sendMessageStream(std::optional<QStringList> askTypes, QString content,
                                         MessageType type, QString slug,
                                         std::optional<QStringList> uploadIds) {
    // Questions are the user's own words: only their length goes to the log.
    devLogAs<MessageRepositoryImpl>(
        QStringLiteral("Streaming message: %1 chars").arg(content.size()));
    // The remote source takes the slug before the type and wants the type as its name, so the
    // argument order differs from this method's.
    return remote_->sendMessageStream(askTypes, content, slug, messageTypeName(type), uploadIds);
}

} // namespace ask
