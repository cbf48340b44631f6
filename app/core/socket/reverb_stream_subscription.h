#pragma once

#include <functional>
#include <utility>

// A listener registration on one of the socket service's streams. Cancelling (or
// destroying) it stops the listener; cancelling twice does nothing. Move-only.
class ReverbStreamSubscription {
public:
    ReverbStreamSubscription() = default;
    explicit ReverbStreamSubscription(std::function<void()> cancel) : cancel_(std::move(cancel)) {}
    ~ReverbStreamSubscription() { cancel(); }
    ReverbStreamSubscription(ReverbStreamSubscription&& other) noexcept
        : cancel_(std::exchange(other.cancel_, {})) {}
    ReverbStreamSubscription& operator=(ReverbStreamSubscription&& other) noexcept {
        if (this != &other) {
            cancel();
            cancel_ = std::exchange(other.cancel_, {});
        }
        return *this;
    }
    ReverbStreamSubscription(const ReverbStreamSubscription&) = delete;
    ReverbStreamSubscription& operator=(const ReverbStreamSubscription&) = delete;

    void cancel() {
        if (auto cancel = std::exchange(cancel_, {})) {
            cancel();
        }
    }
    bool isActive() const { return static_cast<bool>(cancel_); }

private:
    std::function<void()> cancel_;
};
