#pragma once

#include "base_repositories/api/transient_fault.h"
#include "framework/state/lifetime_guard.h"

#include <QCoroTask>
#include <QString>

#include <deque>
#include <functional>
#include <memory>

class HttpClient;
class TimeSource;

// First come, first served permits on the UI thread.
class CacheDownloadGate {
public:
    explicit CacheDownloadGate(int permits) : permits_(permits) {}

    QCoro::Task<void> acquire();
    void release();
    int freePermits() const { return permits_; }
    int waiting() const { return int(waiters_.size()); }

private:
    int permits_;
    std::deque<std::shared_ptr<std::function<void()>>> waiters_;
};

// Downloads for the file cache on the cache's own HTTP client (no API headers leave with
// them), at most six at a time, retrying transient faults four times with back-off. A
// waiting retry holds no permit.
class FileCacheRemoteDataSource {
public:
    static constexpr char logName[] = "Cache";
    static constexpr int maxTransfers = 6;
    static constexpr int maxRetries = 4;
    static constexpr std::int64_t timeoutMs = 60000;

    FileCacheRemoteDataSource(std::shared_ptr<HttpClient> client,
                              RandomDraw draw = defaultRandomDraw());

    // Completes when the address's content is in `partPath`; fails with the last error.
    QCoro::Task<void> downloadTo(QString partPath, QString url);

    CacheDownloadGate& gate() { return gate_; }

private:
    QCoro::Task<void> downloadOnce(QString partPath, QString url);

    std::shared_ptr<HttpClient> client_;
    RandomDraw draw_;
    CacheDownloadGate gate_{maxTransfers};
    // A transfer or a back-off may end after the providers took the source with them.
    LifetimeGuard lifetime_;
};
