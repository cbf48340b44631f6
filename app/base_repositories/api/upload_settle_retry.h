#pragma once

#include "base_repositories/api/transient_fault.h"
#include "core/types/result.h"
#include "framework/async/coro.h"
#include "framework/async/real_time_source.h"

#include <QCoroTask>
#include <QString>

#include <functional>

// The server's refusal while an upload it was told about is not registered yet.
inline constexpr char uploadNotCompletedKey[] = "upload_not_completed";

void logUploadSettleRetry(const QString& label, std::int64_t waitMs, int attempt);

// What a retry answers, instead of sending, once the source that asked for it is gone.
template <class T> QCoro::Task<Result<T>> retryOfAGoneSource(QString message) {
    co_return Failure{std::move(message)};
}

// Runs `request` again while it fails with exactly "upload_not_completed", at most four
// runs in all, waiting the transient back-off (250-500, 500-1000, 1000-2000 ms) between
// them. Returns the last result; an exception from `request` propagates.
template <class T>
QCoro::Task<Result<T>> retryWhileUploadSettling(std::function<QCoro::Task<Result<T>>()> request,
                                                QString label,
                                                TimeSource& time = RealTimeSource::instance(),
                                                RandomDraw draw = defaultRandomDraw()) {
    for (int attempt = 0;;) {
        Result<T> result = co_await request();
        const Failure* failure = result.failure();
        if (!failure || failure->message != QLatin1String(uploadNotCompletedKey) || attempt >= 3) {
            co_return result;
        }
        const std::int64_t wait = transientRetryBackoff(attempt, draw);
        ++attempt;
        logUploadSettleRetry(label, wait, attempt);
        co_await delay(time, wait);
    }
}
