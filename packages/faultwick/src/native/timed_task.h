#pragma once

#include "framework/async/time_source.h"

#include <QCoroTask>

#include <chrono>
#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <variant>

namespace faultwick {

// A wait that `withTimeout` gave up. what(): "TimeoutException after <ms> ms".
class CallTimeoutError : public std::runtime_error {
public:
    explicit CallTimeoutError(std::chrono::milliseconds limit);

    std::chrono::milliseconds limit() const { return limit_; }

private:
    std::chrono::milliseconds limit_;
};

namespace timeddetail {

template <class T> struct Race {
    using Value = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

    bool finished = false;
    bool timedOut = false;
    std::optional<Value> value;
    std::exception_ptr error;
    std::coroutine_handle<> waiter;
    TimeSource* timeSource = nullptr;
    TimeSource::TimerId timer = 0;

    void end() {
        finished = true;
        if (std::coroutine_handle<> handle = std::exchange(waiter, {})) {
            handle.resume();
        }
    }
};

template <class T> QCoro::Task<void> drive(QCoro::Task<T> task, std::shared_ptr<Race<T>> race) {
    try {
        if constexpr (std::is_void_v<T>) {
            co_await task;
            race->value.emplace();
        } else {
            // Named first: GCC 12 mishandles a co_await inside a call's argument.
            T value = co_await task;
            race->value.emplace(std::move(value));
        }
    } catch (...) {
        race->error = std::current_exception();
    }
    // After a time-out the result has nowhere to go.
    if (race->finished) {
        co_return;
    }
    race->timeSource->cancel(race->timer);
    race->end();
}

template <class T> struct RaceAwaiter {
    std::shared_ptr<Race<T>> race;

    bool await_ready() const noexcept { return race->finished; }
    void await_suspend(std::coroutine_handle<> handle) { race->waiter = handle; }
    void await_resume() const noexcept {}
};

} // namespace timeddetail

// The result of `task`, or CallTimeoutError when it has not finished after `limit` of
// `timeSource` time. The task is not stopped: it runs on, and what it gives later is dropped.
template <class T>
QCoro::Task<T> withTimeout(QCoro::Task<T> task, TimeSource& timeSource,
                           std::chrono::milliseconds limit) {
    auto race = std::make_shared<timeddetail::Race<T>>();
    race->timeSource = &timeSource;
    race->timer = timeSource.singleShot(limit.count(), nullptr, [race] {
        if (!race->finished) {
            race->timedOut = true;
            race->end();
        }
    });
    timeddetail::drive(std::move(task), race);
    // A named awaiter: GCC 12 mishandles temporaries with destructors in co_await.
    timeddetail::RaceAwaiter<T> awaiter{race};
    co_await awaiter;
    if (race->timedOut) {
        throw CallTimeoutError(limit);
    }
    if (race->error) {
        std::rethrow_exception(race->error);
    }
    if constexpr (!std::is_void_v<T>) {
        co_return std::move(*race->value);
    }
}

} // namespace faultwick
