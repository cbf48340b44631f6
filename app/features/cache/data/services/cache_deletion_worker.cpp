/*
 * Runs two pruning loops over the cache rows, each at most once at a time per worker. enforceCap
 * and drainStale hand their slot to joinOrStart, which either waits for the run found there or
 * creates one, drives the loop, frees the slot and signals the waiters. Both loops read a batch,
 * delete its rows conditionally, remove the files of the rows that really went, and pause. The
 * worker may be destroyed while a loop is suspended, so a lifetime token is tested before members
 * are used again.
 */
#include "features/cache/data/services/cache_deletion_worker.h"

#include "core/logging/dev_log.h"
#include "core/logging/exception_text.h"
#include "features/cache/data/datasources/cache_local_data_source.h"
#include "framework/async/coro.h"
#include "framework/async/time_source.h"

#include <QObject>

// One loop in progress; callers wait for its end.
struct CacheDeletionWorker::Run {
    // The Run is shared by the slot, the starter and the waiters, so the signal still has its
    // sender after the slot is reset or the worker is gone.
    CacheRunEnd done;
};

CacheDeletionWorker::CacheDeletionWorker(std::shared_ptr<CacheLocalDataSource> local,
                                         TimeSource& time)
    : local_(std::move(local)), time_(time), timerContext_(std::make_unique<QObject>()) {
}

CacheDeletionWorker::~CacheDeletionWorker() = default;

// True from the moment joinOrStart fills the slot until it frees it, the pauses between batches
// included.
bool CacheDeletionWorker::isCapRunning() const {
    return capRun_ != nullptr;
}

bool CacheDeletionWorker::isStaleRunning() const {
    return staleRun_ != nullptr;
}

QCoro::Task<void> CacheDeletionWorker::enforceCap() {
    auto joining = joinOrStart(capRun_, true);
    co_await std::move(joining);
}

QCoro::Task<void> CacheDeletionWorker::drainStale() {
    auto joining = joinOrStart(staleRun_, false);
    co_await std::move(joining);
}

QCoro::Task<void> CacheDeletionWorker::joinOrStart(std::shared_ptr<Run>& slot, bool cap) {
    // The local copy keeps the run alive for this waiter when the starter resets the slot. A
    // joining caller does not start another pass after the current one.
    if (const std::shared_ptr<Run> running = slot) {
        if (!running->done.isFinished()) {
            auto waiting = waitForSignal(&running->done, &CacheRunEnd::ended, time_, -1);
            co_await std::move(waiting);
        }
        co_return;
    }
    const LifetimeToken alive = lifetime_.token();
    const std::shared_ptr<Run> run = std::make_shared<Run>();
    // Stored before the first await, so a second call made while the loop is suspended finds it.
    slot = run;
    try {
        auto loop = cap ? runCapLoop() : runStaleLoop();
        co_await std::move(loop);
    } catch (...) {
        // Logged and not rethrown: starter and waiters return normally, and the steps below still
        // free the slot.
        devLogAs<CacheDeletionWorker>((cap ? QStringLiteral("cap-enforce loop failed: ")
                                           : QStringLiteral("stale-drain loop failed: ")) +
                                      exceptionText(std::current_exception()));
    }
    // The token is tested first because slot refers to a member of the worker and would dangle
    // without it. Freeing the slot before finish lets a woken caller start a new loop; run is held
    // locally, so waiters are signalled even when the worker is gone.
    if (alive && slot == run) {
        slot.reset();
    }
    run->done.finish();
}

QCoro::Task<void> CacheDeletionWorker::runCapLoop() {
    const LifetimeToken alive = lifetime_.token();
    auto summing = local_->totalBytes();
    // Summed once; from here on the loop only subtracts the sizes of the rows it deleted.
    std::int64_t total = co_await std::move(summing);
    if (!alive || total <= capBytes) {
        co_return;
    }
    devLogAs<CacheDeletionWorker>(
        QStringLiteral("cache over cap (%1 > %2) — pruning").arg(total).arg(capBytes));
    while (total > capBytes) {
        auto reading = local_->findOldest();
        const QList<CacheEntryRecord> batch = co_await std::move(reading);
        if (!alive || batch.isEmpty()) {
            co_return;
        }
        // Only the oldest entries that bring the total to the cap are candidates; their
        // conditional deletes run in one transaction.
        QList<CacheEntryRecord> candidates;
        // Assumes that every delete succeeds, while total drops only for those that did. With a
        // total of 530,000,000 and oldest sizes of 4,000,000, 3,000,000 and 5,000,000, it falls to
        // 526,000,000 and then 523,000,000, which is within the cap, so the third file is no
        // candidate.
        std::int64_t projected = total;
        for (const CacheEntryRecord& record : batch) {
            candidates.append(record);
            projected -= record.sizeBytes;
            if (projected <= capBytes) {
                break;
            }
        }
        auto deleting = local_->deleteEachIfNotTouchedSince(candidates);
        const QList<int> deleted = co_await std::move(deleting);
        bool progress = false;
        for (qsizetype i = 0; i < candidates.size(); ++i) {
            const CacheEntryRecord& record = candidates.at(i);
            // The counts match the candidates by position. value() gives 0 for an index past the
            // end, so a missing count reads as not deleted and the file stays.
            if (deleted.value(i) == 0) {
                devLogAs<CacheDeletionWorker>(
                    QStringLiteral("cap-prune skipped (touched mid-prune): ") + record.key);
                continue;
            }
            CacheLocalDataSource::deleteDiskFile(record.path);
            total -= record.sizeBytes;
            progress = true;
        }
        // Without this exit, a batch in which no row could be deleted would leave total unchanged
        // and the loop might go on without end.
        if (!progress) {
            devLogAs<CacheDeletionWorker>(
                QStringLiteral("cap-prune giving up: all candidates touched in batch"));
            co_return;
        }
        // Deleted rows took their files along above; the worker is needed from here on.
        if (!alive) {
            co_return;
        }
        auto pausing = delay(time_, batchPauseMs, timerContext_.get());
        co_await std::move(pausing);
        if (!alive) {
            co_return;
        }
    }
}

QCoro::Task<void> CacheDeletionWorker::runStaleLoop() {
    const LifetimeToken alive = lifetime_.token();
    for (;;) {
        // Taken anew for each batch, so an entry that reaches 90 days during a long drain is still
        // picked up.
        const QDateTime cutOff = time_.now().addSecs(-idleLifetimeSeconds);
        auto reading = local_->findStale(cutOff);
        const QList<CacheEntryRecord> batch = co_await std::move(reading);
        if (!alive || batch.isEmpty()) {
            co_return;
        }
        // Gets the same cut-off as the read, so both steps judge a row by one limit and a row used
        // in between is kept.
        auto deleting = local_->deleteEachIfStillStale(batch, cutOff);
        const QList<int> deleted = co_await std::move(deleting);
        for (qsizetype i = 0; i < batch.size(); ++i) {
            if (deleted.value(i) > 0) {
                CacheLocalDataSource::deleteDiskFile(batch.at(i).path);
            } else {
                devLogAs<CacheDeletionWorker>(QStringLiteral("skipped (touched mid-drain): ") +
                                              batch.at(i).key);
            }
        }
        // Deleted rows took their files along above; the worker is needed from here on.
        if (!alive) {
            co_return;
        }
        auto pausing = delay(time_, batchPauseMs, timerContext_.get());
        co_await std::move(pausing);
        if (!alive) {
            co_return;
        }
    }
}
