#pragma once

#include "utils/background/background_task.h"

#include <QList>
#include <QThreadPool>

#include <algorithm>
#include <exception>
#include <functional>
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
