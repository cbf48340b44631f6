#pragma once

#include "utils/background/background_task.h"

#include <QList>
#include <QMutex>
#include <QThreadPool>
#include <QWaitCondition>

#include <algorithm>
#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

// Runs `work(from, to)` over [0, count) in slices on the global pool, at most one per
// pool thread and none shorter than `minSlice`, and returns the slices' results joined
// in order. Every slice is awaited before the result (or the first failure in slice
// order) is handed back, so none outlives the call. `work` must own what it touches.
template <class T>
QCoro::Task<QList<T>> runSlicesInBackground(qsizetype count, qsizetype minSlice,
                                            std::function<QList<T>(qsizetype, qsizetype)> work) {
    if (count <= 0) {
        co_return QList<T>{};
    }
    const qsizetype slices =
        std::clamp<qsizetype>(count / std::max<qsizetype>(1, minSlice), 1,
                              std::max(1, QThreadPool::globalInstance()->maxThreadCount()));
    const qsizetype sliceSize = (count + slices - 1) / slices;
    std::vector<QCoro::Task<QList<T>>> parts;
    for (qsizetype from = 0; from < count; from += sliceSize) {
        const qsizetype to = std::min(from + sliceSize, count);
        std::function<QList<T>()> slice = [work, from, to] { return work(from, to); };
        parts.push_back(runInBackground(std::move(slice)));
    }
    QList<T> joined;
    joined.reserve(count);
    std::exception_ptr failure;
    for (QCoro::Task<QList<T>>& part : parts) {
        try {
            QList<T> values = co_await std::move(part);
            joined.append(std::move(values));
        } catch (...) {
            if (!failure) {
                failure = std::current_exception();
            }
        }
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
    co_return joined;
}

// Runs `work(from, to)` over [0, count) in slices with the calling thread taking part and
// threads of the global pool helping, and returns the slices' results joined in order (the
// first failure in slice order is rethrown). For a job already on a pool thread: the UI
// thread then pays for one hand-off, not one per slice. A slice is taken by whoever comes
// first and the call waits only for slices taken, so a full pool slows the job but never
// stalls it (a helper that starts late finds nothing left and ends at once).
template <class T>
QList<T> runSlicesHere(qsizetype count, qsizetype minSlice,
                       std::function<QList<T>(qsizetype, qsizetype)> work) {
    if (count <= 0) {
        return {};
    }
    QThreadPool* pool = QThreadPool::globalInstance();
    const qsizetype slices = std::clamp<qsizetype>(count / std::max<qsizetype>(1, minSlice), 1,
                                                   std::max(1, pool->maxThreadCount()));
    if (slices == 1) {
        return work(0, count);
    }
    struct Shared {
        std::function<QList<T>(qsizetype, qsizetype)> work;
        qsizetype count = 0;
        qsizetype sliceSize = 0;
        qsizetype slices = 0;
        std::atomic<qsizetype> next{0};
        std::vector<QList<T>> results;
        std::vector<std::exception_ptr> failures;
        QMutex mutex;
        QWaitCondition allDone;
        qsizetype finished = 0;

        void takeSlices() {
            for (;;) {
                const qsizetype slice = next.fetch_add(1);
                if (slice >= slices) {
                    return;
                }
                const qsizetype from = slice * sliceSize;
                const qsizetype to = std::min(from + sliceSize, count);
                try {
                    results[slice] = work(from, to);
                } catch (...) {
                    failures[slice] = std::current_exception();
                }
                QMutexLocker lock(&mutex);
                if (++finished == slices) {
                    allDone.wakeAll();
                }
            }
        }
    };
    // Helpers that start late still hold the state, so it outlives this call if need be.
    auto shared = std::make_shared<Shared>();
    shared->work = std::move(work);
    shared->count = count;
    shared->sliceSize = (count + slices - 1) / slices;
    shared->slices = (count + shared->sliceSize - 1) / shared->sliceSize;
    shared->results.resize(shared->slices);
    shared->failures.resize(shared->slices);
    for (qsizetype helper = 1; helper < shared->slices; ++helper) {
        pool->start([shared] { shared->takeSlices(); });
    }
    shared->takeSlices();
    {
        QMutexLocker lock(&shared->mutex);
        while (shared->finished < shared->slices) {
            shared->allDone.wait(&shared->mutex);
        }
    }
    QList<T> joined;
    joined.reserve(count);
    for (qsizetype slice = 0; slice < shared->slices; ++slice) {
        if (shared->failures[slice]) {
            std::rethrow_exception(shared->failures[slice]);
        }
        joined.append(std::move(shared->results[slice]));
    }
    return joined;
}
