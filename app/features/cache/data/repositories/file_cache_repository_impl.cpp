/*
 * Turns an address into the path of a local file and lets concurrent callers of one canonical key
 * share a single lookup. getFile registers a flight in inFlight_, runs resolve and publishes its
 * path or exception through the flight; callers that find the flight wait for its signal and read
 * the same outcome. resolve asks the local data source for rows and targets, the remote one for
 * the download and the worker for pruning. The maintenance calls await their work and turn an
 * exception into a Failure.
 */
#include "features/cache/data/repositories/file_cache_repository_impl.h"

#include "base_repositories/api/http_request_options.h"
#include "core/logging/dev_log.h"
#include "core/logging/exception_text.h"
#include "core/network/exception_handler.h"
#include "features/cache/data/datasources/cache_local_data_source.h"
#include "features/cache/data/datasources/file_cache_remote_data_source.h"
#include "features/cache/data/services/cache_deletion_worker.h"
#include "features/cache/domain/canonical_cache_url.h"
#include "framework/async/coro.h"
#include "framework/async/time_source.h"

#include <QObject>

// One lookup in progress: its outcome, handed to every caller that joined it.
class CacheLookupFlight {
public:
    // Finished last, after path or error is set, so a caller woken by it reads a complete outcome.
    CacheRunEnd done;
    QString path;
    // Null on success; otherwise path stays empty and every joined caller builds its own Failure
    // from this exception.
    std::exception_ptr error;
};

namespace {

// Catches everything because its task is started and dropped, so no caller is left to handle an
// exception. The data source and key are held by value in the coroutine frame and may outlast the
// repository.
QCoro::Task<void> touchQuietly(std::shared_ptr<CacheLocalDataSource> local, QString key) {
    try {
        auto touching = local->touch(key);
        co_await std::move(touching);
    } catch (...) {
        devLogAs<FileCacheRepositoryImpl>(QStringLiteral("touch failed for %1: %2")
                                              .arg(key, exceptionText(std::current_exception())));
    }
}

Failure cacheFailureOf(std::exception_ptr error) {
    return Failure{ExceptionHandler::handleException(error), error};
}

} // namespace

// The time source is kept by reference, so it has to outlive the repository and any lookup still
// suspended.
FileCacheRepositoryImpl::FileCacheRepositoryImpl(std::shared_ptr<CacheLocalDataSource> local,
                                                 std::shared_ptr<FileCacheRemoteDataSource> remote,
                                                 std::shared_ptr<CacheDeletionWorker> worker,
                                                 TimeSource& time)
    : local_(std::move(local)), remote_(std::move(remote)), worker_(std::move(worker)),
      time_(time) {
}

FileCacheRepositoryImpl::~FileCacheRepositoryImpl() = default;

QCoro::Task<Result<QString>> FileCacheRepositoryImpl::getFile(QString url) {
    // An address that does not parse fails here, not as a Failure.
    const QString key = canonicalCacheUrl(url);
    // Keeps the repository, and with it inFlight_, alive across the awaits. It works only on an
    // object owned by a shared_ptr; otherwise shared_from_this throws.
    const std::shared_ptr<FileCacheRepositoryImpl> self = shared_from_this();
    std::shared_ptr<CacheLookupFlight> flight = inFlight_.value(key);
    if (!flight) {
        flight = std::make_shared<CacheLookupFlight>();
        // Registered before the first await, so a call for the same key made during the download
        // joins it. The joiner's own url goes unused: of two signed links to one path, the first
        // caller's is fetched.
        inFlight_.insert(key, flight);
        try {
            auto resolving = resolve(key, url);
            flight->path = co_await std::move(resolving);
        } catch (...) {
            flight->error = std::current_exception();
        }
        // Taken out before finish, so a woken caller that asks again starts a new lookup. Failures
        // are therefore not remembered. The comparison makes sure that only this flight is
        // removed.
        if (inFlight_.value(key) == flight) {
            inFlight_.remove(key);
        }
        flight->done.finish();
    } else if (!flight->done.isFinished()) {
        auto joining = waitForSignal(&flight->done, &CacheRunEnd::ended, time_, -1);
        co_await std::move(joining);
    }
    if (flight->error) {
        // The key has no query, but the exception text may quote the full address, so queries are
        // stripped before it is logged.
        devLogAs<FileCacheRepositoryImpl>(
            QStringLiteral("getFile failed for %1: %2")
                .arg(key, stripUrlQueries(exceptionText(flight->error))));
        co_return cacheFailureOf(flight->error);
    }
    co_return Success<QString>{flight->path};
}

QCoro::Task<QString> FileCacheRepositoryImpl::resolve(QString key, QString url) {
    // 7,776,000 s are 90 days of 86,400 s. An entry used 89 days ago lies after the cut-off and is
    // a hit; one used exactly 90 days ago is not greater than it and is fetched again.
    const QDateTime cutOff = time_.now().addSecs(-CacheDeletionWorker::idleLifetimeSeconds);
    auto finding = local_->findOrHeal(key);
    const std::optional<CacheEntry> entry = co_await std::move(finding);
    if (entry && entry->lastAccessed > cutOff) {
        // Not awaited: the hit does not wait for the write (statements run in order, so a
        // later read sees it); a failed touch only logs.
        touchQuietly(local_, key);
        co_return entry->path;
    }
    if (entry) {
        // Awaited before a target is reserved, so evicting the old copy cannot overlap with
        // storing the new one under the same key.
        auto evicting = local_->evict(key);
        co_await std::move(evicting);
    }
    // The extension comes from the key, which has no query, so a dot inside a signature cannot be
    // taken for one.
    auto reserving = local_->reserveTarget(key, extensionFromUrl(key));
    const CacheLocalDataSource::Target target = co_await std::move(reserving);
    // The caller's address, query and all, is what is fetched; only the key drops it.
    auto downloading = remote_->downloadTo(target.partPath, url);
    co_await std::move(downloading);
    // A download that throws leaves before this step, so a partial file is not committed.
    auto committing = local_->commit(target.finalPath, target.partPath, key);
    const CacheEntry committed = co_await std::move(committing);
    // Not awaited: the lookup does not wait for pruning.
    worker_->enforceCap();
    co_return committed.path;
}

// Success means that the loop ended, not that the total is under the cap: the worker logs loop
// errors itself and may give up early.
QCoro::Task<Result<>> FileCacheRepositoryImpl::enforceSizeCap() {
    try {
        auto running = worker_->enforceCap();
        co_await std::move(running);
        co_return Success<>{};
    } catch (...) {
        devLogAs<FileCacheRepositoryImpl>(QStringLiteral("enforceSizeCap failed: ") +
                                          exceptionText(std::current_exception()));
        co_return cacheFailureOf(std::current_exception());
    }
}

QCoro::Task<Result<>> FileCacheRepositoryImpl::sweepStale() {
    try {
        auto running = worker_->drainStale();
        co_await std::move(running);
        co_return Success<>{};
    } catch (...) {
        devLogAs<FileCacheRepositoryImpl>(QStringLiteral("sweepStale failed: ") +
                                          exceptionText(std::current_exception()));
        co_return cacheFailureOf(std::current_exception());
    }
}

// Goes straight to the local data source instead of the worker, so an exception from it becomes
// the Failure here.
QCoro::Task<Result<>> FileCacheRepositoryImpl::clearAll() {
    try {
        auto clearing = local_->clearAll();
        co_await std::move(clearing);
        co_return Success<>{};
    } catch (...) {
        devLogAs<FileCacheRepositoryImpl>(QStringLiteral("clearAll failed: ") +
                                          exceptionText(std::current_exception()));
        co_return cacheFailureOf(std::current_exception());
    }
}
