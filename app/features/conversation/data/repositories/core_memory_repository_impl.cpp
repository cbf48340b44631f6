/*
 * Serves core memories by forwarding each call to a remote data source, a local cache or the
 * user's private socket channel. Server results are returned as Result values, with a log line for
 * the outcome of most of them, and the two list calls are first reshaped into a page of memories
 * plus paging data. Nothing here catches, so an exception from a data source surfaces at the
 * caller's co_await. The remote and local sources must not be null; only the socket is checked. No
 * method touches a member after its co_await, and one that starts to would need the repository to
 * be still alive at that point.
 */
#include "features/conversation/data/repositories/core_memory_repository_impl.h"

#include "core/logging/dev_log.h"
#include "core/socket/reverb_service.h"
#include "core/socket/socket_channels.h"
#include "features/conversation/data/datasources/core_memory_local_data_source.h"
#include "features/conversation/data/datasources/core_memory_remote_data_source.h"

#include <QJsonObject>

namespace {

// Turns the server's list response into the domain page. A Failure is passed on whole, so its
// message and any exception it carries reach the caller unchanged.
Result<PaginatedCoreMemories> toPage(const Result<CoreMemoryListResponse>& result) {
    if (const Failure* failure = result.failure()) {
        return *failure;
    }
    // Refers into the caller's result, which must stay alive until the page below has been copied
    // out of it.
    const CoreMemoryListResponse& list = result.success()->data;
    return Success<PaginatedCoreMemories>{PaginatedCoreMemories{list.memories, list.meta}};
}

// An empty failureMessage stands for success, so the text alone decides which of the two endings
// is logged.
void logOutcome(const QString& operation, const QString& failureMessage) {
    devLog(QStringLiteral("CoreMemoryRepository: ") + operation +
           (failureMessage.isEmpty() ? QStringLiteral(" succeeded")
                                     : QStringLiteral(" failed - ") + failureMessage));
}

// Maps a Result of whatever type to that convention: a success hands over an empty string, a
// failure its message. The payload is never logged from here.
template <class T> void logResult(const QString& operation, const Result<T>& result) {
    logOutcome(operation, result.failure() ? result.failure()->message : QString());
}

} // namespace

CoreMemoryRepositoryImpl::CoreMemoryRepositoryImpl(
    std::shared_ptr<CoreMemoryRemoteDataSource> remote,
    std::shared_ptr<CoreMemoryLocalDataSource> local, std::shared_ptr<ReverbService> socket)
    : remote_(std::move(remote)), local_(std::move(local)), socket_(std::move(socket)) {
}

// All three filters are optional and go to the server call as given, so null is not replaced by a
// default here.
QCoro::Task<Result<PaginatedCoreMemories>>
CoreMemoryRepositoryImpl::getAnnouncements(std::optional<int> page, std::optional<int> perPage,
                                           std::optional<QString> status) {
    QCoro::Task<Result<CoreMemoryListResponse>> call =
        remote_->getAnnouncements(page, perPage, status);
    const Result<CoreMemoryListResponse> result = co_await call;
    Result<PaginatedCoreMemories> paged = toPage(result);
    // Success gets its own log line with the count; the else branch is reached only on failure, so
    // logResult writes the failure form there.
    if (const auto* success = paged.success()) {
        devLog(QStringLiteral("CoreMemoryRepository: fetched %1 announcements")
                   .arg(success->data.memories.size()));
    } else {
        logResult(QStringLiteral("getAnnouncements"), paged);
    }
    co_return paged;
}

// Unlike getAnnouncements, the page number is required and several statuses can be given at once.
QCoro::Task<Result<PaginatedCoreMemories>>
CoreMemoryRepositoryImpl::getCoreMemories(int page, std::optional<int> perPage,
                                          QStringList statuses, std::optional<QString> type) {
    QCoro::Task<Result<CoreMemoryListResponse>> call =
        remote_->getCoreMemories(page, perPage, statuses, type);
    const Result<CoreMemoryListResponse> result = co_await call;
    Result<PaginatedCoreMemories> paged = toPage(result);
    if (const auto* success = paged.success()) {
        // Counted only for the log line. Three memories with 2, 0 and 1 attachments give "fetched
        // 3 core memories with 3 attachments".
        qsizetype attachments = 0;
        for (const CoreMemoryModel& memory : success->data.memories) {
            attachments += memory.attachments.size();
        }
        devLog(QStringLiteral("CoreMemoryRepository: fetched %1 core memories with %2 attachments")
                   .arg(success->data.memories.size())
                   .arg(attachments));
    } else {
        logResult(QStringLiteral("getCoreMemories"), paged);
    }
    co_return paged;
}

QCoro::Task<Result<CoreMemoryModel>> CoreMemoryRepositoryImpl::getCoreMemoryById(QString id) {
    QCoro::Task<Result<CoreMemoryModel>> call = remote_->getCoreMemoryById(id);
    Result<CoreMemoryModel> result = co_await call;
    logResult(QStringLiteral("getCoreMemoryById"), result);
    co_return result;
}

QCoro::Task<Result<CoreMemoryModel>>
CoreMemoryRepositoryImpl::createCoreMemory(CreateCoreMemoryRequest request) {
    QCoro::Task<Result<CoreMemoryModel>> call = remote_->createCoreMemory(request);
    Result<CoreMemoryModel> result = co_await call;
    logResult(QStringLiteral("createCoreMemory"), result);
    co_return result;
}

QCoro::Task<Result<CoreMemoryModel>>
CoreMemoryRepositoryImpl::updateCoreMemory(QString id, CreateCoreMemoryRequest request) {
    QCoro::Task<Result<CoreMemoryModel>> call = remote_->updateCoreMemory(id, request);
    Result<CoreMemoryModel> result = co_await call;
    logResult(QStringLiteral("updateCoreMemory"), result);
    co_return result;
}

// Takes the id and a full request, as updateCoreMemory does, so the content travels with the send
// instead of being looked up here.
QCoro::Task<Result<CoreMemoryModel>>
CoreMemoryRepositoryImpl::sendCoreMemory(QString id, CreateCoreMemoryRequest request) {
    QCoro::Task<Result<CoreMemoryModel>> call = remote_->sendCoreMemory(id, request);
    Result<CoreMemoryModel> result = co_await call;
    logResult(QStringLiteral("sendCoreMemory"), result);
    co_return result;
}

// Only the server copy is addressed. The cached row stays until deleteCachedCoreMemory is called
// for it.
QCoro::Task<Result<QString>> CoreMemoryRepositoryImpl::deleteCoreMemory(QString id) {
    QCoro::Task<Result<QString>> call = remote_->deleteCoreMemory(id);
    Result<QString> result = co_await call;
    logResult(QStringLiteral("deleteCoreMemory"), result);
    co_return result;
}

QCoro::Task<Result<void>> CoreMemoryRepositoryImpl::markCoreMemorySeen(QString id) {
    QCoro::Task<Result<void>> call = remote_->markCoreMemorySeen(id);
    Result<void> result = co_await call;
    logResult(QStringLiteral("markCoreMemorySeen"), result);
    co_return result;
}

QCoro::Task<Result<QList<CoreMemoryModel>>> CoreMemoryRepositoryImpl::getPendingForcedMemories() {
    QCoro::Task<Result<QList<CoreMemoryModel>>> call = remote_->getPendingForcedMemories();
    Result<QList<CoreMemoryModel>> result = co_await call;
    logResult(QStringLiteral("getPendingForcedMemories"), result);
    co_return result;
}

// Neither this nor checkCoreMemories logs its outcome, so a caller that wants a trace of a failure
// has to write it. The result is not put in the cache either; that takes cacheCoreMemories or
// reconcileCachedCoreMemories.
QCoro::Task<Result<CoreMemorySyncResult>>
CoreMemoryRepositoryImpl::syncCoreMemories(std::optional<QString> since, QStringList statuses,
                                           std::optional<QString> type) {
    QCoro::Task<Result<CoreMemorySyncResult>> call =
        remote_->syncCoreMemories(since, statuses, type);
    Result<CoreMemorySyncResult> result = co_await call;
    co_return result;
}

QCoro::Task<Result<CoreMemoryCheckResult>>
CoreMemoryRepositoryImpl::checkCoreMemories(std::optional<QDateTime> since) {
    QCoro::Task<Result<CoreMemoryCheckResult>> call = remote_->checkCoreMemories(since);
    Result<CoreMemoryCheckResult> result = co_await call;
    co_return result;
}

// Asks for a check over the socket instead of HTTP. There is no co_await inside, so the whisper
// has gone out or been refused by the time the call returns its task. Refusals come back as
// Failure, so a Success here holds true and never false.
QCoro::Task<Result<bool>> CoreMemoryRepositoryImpl::sendCoreMemoryCheck(QString since,
                                                                        QString userId) {
    // The user id names the private channel, so without one there is nowhere to send to.
    if (userId.isEmpty()) {
        devLog(QStringLiteral("CoreMemoryRepository: check whisper skipped — no userId"));
        co_return Failure{QString::fromUtf8(checkNoUser)};
    }
    // The null test must come first: it short-circuits, and a missing socket ends as false, just
    // like a send the socket turned down.
    const bool sent =
        socket_ && socket_->sendClientEvent(SocketChannels::privateUser(userId),
                                            QJsonObject{{QStringLiteral("since"), since}},
                                            QStringLiteral("client-core-company-memory-check"));
    if (!sent) {
        devLog(QStringLiteral("CoreMemoryRepository: check whisper not sent — socket unavailable"));
        // fromUtf8 is needed because the constant is a plain char array with a non-ASCII dash in
        // it.
        co_return Failure{QString::fromUtf8(checkNotSent)};
    }
    devLog(QStringLiteral("CoreMemoryRepository: check whisper sent since=") + since);
    // True says that the socket took the event, not that an answer has arrived.
    co_return Success<bool>{true};
}

// The since value is stored per company and list type, as text. Null is passed through, so the
// caller decides what a missing value means.
QCoro::Task<std::optional<QString>>
CoreMemoryRepositoryImpl::getCachedCoreMemorySince(QString companyId, QString listType) {
    QCoro::Task<std::optional<QString>> reading = local_->getSince(companyId, listType);
    std::optional<QString> since = co_await reading;
    co_return since;
}

QCoro::Task<void> CoreMemoryRepositoryImpl::persistCoreMemorySince(QString companyId,
                                                                   QString listType,
                                                                   QString since) {
    QCoro::Task<void> writing = local_->setSince(companyId, listType, since);
    co_await writing;
}

QCoro::Task<void> CoreMemoryRepositoryImpl::clearCoreMemorySince(QString companyId,
                                                                 QString listType) {
    QCoro::Task<void> writing = local_->clearSince(companyId, listType);
    co_await writing;
}

// Stamps the whole batch with one time taken when the call is made. The list is moved on because
// this frame does not use it again.
QCoro::Task<void> CoreMemoryRepositoryImpl::cacheCoreMemories(QString companyId, QString listType,
                                                              QList<CoreMemoryModel> memories) {
    QCoro::Task<void> writing = local_->upsertCoreMemories(QDateTime::currentDateTime(), companyId,
                                                           listType, std::move(memories));
    co_await writing;
}

// Passes the caller's complete flag on unchanged; nothing here checks it against the list, so the
// caller must know whether the list is the whole set.
QCoro::Task<void> CoreMemoryRepositoryImpl::reconcileCachedCoreMemories(
    QString companyId, bool complete, QString listType, QList<CoreMemoryModel> memories) {
    QCoro::Task<void> writing = local_->reconcileCoreMemories(
        QDateTime::currentDateTime(), companyId, complete, listType, std::move(memories));
    co_await writing;
}

QCoro::Task<int> CoreMemoryRepositoryImpl::getCachedCoreMemoryCount(QString companyId,
                                                                    QString listType) {
    QCoro::Task<int> counting = local_->countCoreMemories(companyId, listType);
    const int count = co_await counting;
    co_return count;
}

QCoro::Task<void> CoreMemoryRepositoryImpl::deleteCachedCoreMemory(QString companyId,
                                                                   QString memoryId,
                                                                   QString listType) {
    // The data source wants listType before memoryId, the reverse of this method's own order. All
    // three are QStrings, so a slip would compile and address the wrong entry.
    QCoro::Task<void> writing = local_->deleteById(companyId, listType, memoryId);
    co_await writing;
}

// The cached list is returned as read, with no log line and no Result, so an empty list is an
// ordinary answer.
QCoro::Task<QList<CoreMemoryModel>>
CoreMemoryRepositoryImpl::getCachedCoreMemories(QString companyId, QString listType) {
    QCoro::Task<QList<CoreMemoryModel>> reading = local_->getCoreMemories(companyId, listType);
    QList<CoreMemoryModel> memories = co_await reading;
    co_return memories;
}
