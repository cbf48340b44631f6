#pragma once

#include "framework/state/lifetime_guard.h"

#include <QCoroTask>
#include <QObject>

#include <cstdint>
#include <memory>

class CacheLocalDataSource;
class TimeSource;

// Tells the callers that joined a deletion loop that it ended.
class CacheRunEnd : public QObject {
    Q_OBJECT
public:
    void finish() {
        finished_ = true;
        emit ended();
    }
    bool isFinished() const { return finished_; }

signals:
    void ended();

private:
    bool finished_ = false;
};

// Keeps the file cache bounded: the cap loop deletes the least recently used files while
// the rows add up to more than 500 MiB, the stale loop drains files idle for 90 days.
// Both work in batches of 20 rows with 100 ms pauses and delete a row only when it was
// not used since it was read. A call while a loop runs joins it; neither ever fails.
class CacheDeletionWorker {
public:
    static constexpr char logName[] = "Cache";
    static constexpr std::int64_t capBytes = 524'288'000;
    static constexpr std::int64_t idleLifetimeSeconds = 7'776'000;
    static constexpr std::int64_t batchPauseMs = 100;

    CacheDeletionWorker(std::shared_ptr<CacheLocalDataSource> local, TimeSource& time);
    ~CacheDeletionWorker();

    QCoro::Task<void> enforceCap();
    QCoro::Task<void> drainStale();

    bool isCapRunning() const;
    bool isStaleRunning() const;

private:
    struct Run;

    QCoro::Task<void> runCapLoop();
    QCoro::Task<void> runStaleLoop();
    QCoro::Task<void> joinOrStart(std::shared_ptr<Run>& slot, bool cap);

    std::shared_ptr<CacheLocalDataSource> local_;
    TimeSource& time_;
    std::shared_ptr<Run> capRun_;
    std::shared_ptr<Run> staleRun_;
    // Context of the pauses between batches: they end with the worker.
    std::unique_ptr<QObject> timerContext_;
    // A loop resumes from the database after the providers may have taken the worker.
    LifetimeGuard lifetime_;
};
