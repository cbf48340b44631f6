#pragma once

#include <QCoroTask>

#include <coroutine>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

// The outcome of one piece of work that several callers wait for: the first caller starts
// the work and every caller, first or later, waits on the flight. Finishing stores the
// result and resumes the waiters in the order they came; a caller that arrives after the
// finish gets the result at once. Owners keep flights in shared pointers, so work that
// outlives its owner can still finish them.
template <class T> class SharedFlight {
public:
    bool isDone() const { return result_.has_value(); }

    void finish(T result) {
        result_ = std::move(result);
        const std::vector<std::coroutine_handle<>> waiters = std::move(waiters_);
        waiters_.clear();
        for (std::coroutine_handle<> waiter : waiters) {
            waiter.resume();
        }
    }

    // A copy of the result, once finish has run.
    static QCoro::Task<T> wait(std::shared_ptr<SharedFlight> flight) {
        // A named awaiter: GCC 12 mishandles temporaries in co_await.
        Awaiter awaiter{flight.get()};
        co_await awaiter;
        T result = *flight->result_;
        co_return result;
    }

private:
    struct Awaiter {
        SharedFlight* flight;
        bool await_ready() const noexcept { return flight->isDone(); }
        void await_suspend(std::coroutine_handle<> handle) { flight->waiters_.push_back(handle); }
        void await_resume() const noexcept {}
    };

    std::optional<T> result_;
    std::vector<std::coroutine_handle<>> waiters_;
};
