#pragma once

#include <QCoroTask>

#include <cstdint>
#include <functional>
#include <memory>

// Holds at most one subscription for its owner. A subscription that finishes opening
// after release() (or after the slot is gone) is torn down at once instead of kept.
//
//   bool opened = co_await slot.acquire([&]() -> QCoro::Task<ChannelSubscriptionSlot::Teardown> {
//       auto sub = co_await service->subscribeWithAutoReconnect(channel, handlers);
//       co_return [sub] { sub.dispose(); };
//   });
class ChannelSubscriptionSlot {
public:
    using Teardown = std::function<void()>;
    using OpenStep = std::function<QCoro::Task<Teardown>()>;

    ChannelSubscriptionSlot();
    // Releases what the slot holds.
    ~ChannelSubscriptionSlot();
    ChannelSubscriptionSlot(const ChannelSubscriptionSlot&) = delete;
    ChannelSubscriptionSlot& operator=(const ChannelSubscriptionSlot&) = delete;

    // Runs `open` unless the slot already holds or is opening a subscription (then false).
    // True when the subscription is now held; false when release() came first (its teardown
    // has then run). A failing open step fails acquire with the same error.
    QCoro::Task<bool> acquire(OpenStep open);
    // Tears down what is held and makes an opening in progress stale.
    void release();

    bool isHeld() const;
    bool isOpening() const;
    std::uint64_t generation() const;

private:
    struct State {
        Teardown teardown;
        bool opening = false;
        std::uint64_t generation = 0;
    };
    static QCoro::Task<bool> run(std::shared_ptr<State> state, OpenStep open);

    std::shared_ptr<State> state_;
};
