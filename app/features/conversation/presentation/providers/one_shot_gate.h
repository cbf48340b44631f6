#pragma once

#include <coroutine>
#include <memory>

// A wait that ends once: by what it waits for, or by a time limit. The first of the two
// resumes the waiting coroutine; co_await answers whether the limit ended it.
//
//   auto gate = std::make_shared<OneShotGate>();
//   timer = time.singleShot(2000, context, [gate] { gate->finish(true); });
//   OneShotGate::Awaiter waiting{gate};
//   const bool timedOut = co_await waiting;
struct OneShotGate {
    bool finished = false;
    bool timedOut = false;
    std::coroutine_handle<> waiter;

    void finish(bool byLimit) {
        if (finished) {
            return;
        }
        finished = true;
        timedOut = byLimit;
        if (waiter) {
            const std::coroutine_handle<> resumed = waiter;
            waiter = {};
            resumed.resume();
        }
    }

    struct Awaiter {
        std::shared_ptr<OneShotGate> gate;
        bool await_ready() const noexcept { return gate->finished; }
        void await_suspend(std::coroutine_handle<> handle) { gate->waiter = handle; }
        bool await_resume() const { return gate->timedOut; }
    };
};
