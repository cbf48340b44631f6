#pragma once

#include <QCoroFuture>
#include <QFuture>
#include <QPromise>
#include <QThreadPool>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

// Runs `work` on a thread of `pool` (the global one by default) and resumes the caller on
// its own thread with the result; what `work` throws is rethrown to the caller. `work`
// must own copies of everything it touches.
template <class T>
QCoro::Task<T> runInBackground(std::function<T()> work, QThreadPool* pool = nullptr) {
    // The value travels in a box of its own and is moved out: a QFuture's result store would
    // hand back a copy and release its own on this thread, which costs a big list dearly.
    auto promise = std::make_shared<QPromise<void>>();
    auto box = std::make_shared<std::optional<T>>();
    QFuture<void> future = promise->future();
    promise->start();
    (pool ? pool : QThreadPool::globalInstance())->start([promise, box, work = std::move(work)] {
        try {
            box->emplace(work());
        } catch (...) {
            promise->setException(std::current_exception());
        }
        promise->finish();
    });
    co_await future;
    T value = std::move(**box);
    co_return value;
}
