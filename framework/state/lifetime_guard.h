#pragma once

#include <memory>

// Tells work that can outlive its owner (a coroutine resumed after a co_await, a queued
// callback) whether the owner is still there. The owner keeps a LifetimeGuard; the work
// copies a token before it suspends and tests it after:
//
//   const LifetimeToken alive = guard();
//   co_await reading;
//   if (!alive) co_return;  // the owner is gone: touch nothing of it
//
// A token is a copyable value and never dangles; a default token is never alive.
class LifetimeToken {
public:
    LifetimeToken() = default;

    bool alive() const { return flag_ && *flag_; }
    explicit operator bool() const { return alive(); }

private:
    friend class LifetimeGuard;
    explicit LifetimeToken(std::shared_ptr<const bool> flag) : flag_(std::move(flag)) {}

    std::shared_ptr<const bool> flag_;
};

// The owner's side. Not copyable: a copy of the owner is another owner.
class LifetimeGuard {
public:
    LifetimeGuard() = default;
    ~LifetimeGuard() { *flag_ = false; }
    LifetimeGuard(const LifetimeGuard&) = delete;
    LifetimeGuard& operator=(const LifetimeGuard&) = delete;

    LifetimeToken token() const { return LifetimeToken(flag_); }
    // Ends the tokens handed out so far; later tokens are alive again. For work that
    // belongs to one build or one load rather than to the owner's whole life.
    void renew() {
        *flag_ = false;
        flag_ = std::make_shared<bool>(true);
    }
    // Ends every token now, before the owner's members go.
    void end() { *flag_ = false; }

private:
    std::shared_ptr<bool> flag_ = std::make_shared<bool>(true);
};
