/*
 * Runs an asynchronous open step and keeps its teardown unless release() came in between. The
 * coroutine shares ownership of the state, so it can finish after the slot is gone.
 */
#include "core/socket/channel_subscription_slot.h"

#include <utility>

ChannelSubscriptionSlot::ChannelSubscriptionSlot() : state_(std::make_shared<State>()) {
}

ChannelSubscriptionSlot::~ChannelSubscriptionSlot() {
    release();
}

QCoro::Task<bool> ChannelSubscriptionSlot::acquire(OpenStep open) {
    return run(state_, std::move(open));
}

QCoro::Task<bool> ChannelSubscriptionSlot::run(std::shared_ptr<State> state, OpenStep open) {
    if (state->teardown || state->opening) {
        co_return false;
    }
    // Remembers which round this is: if opening starts at generation 0 and release() makes it 1,
    // the late result no longer matches and leaves the flags of a newer acquire alone.
    const std::uint64_t generation = state->generation;
    state->opening = true;
    Teardown teardown;
    try {
        QCoro::Task<Teardown> opening = open();
        teardown = co_await opening;
    } catch (...) {
        if (state->generation == generation) {
            state->opening = false;
        }
        throw;
    }
    if (state->generation == generation) {
        state->teardown = std::move(teardown);
        state->opening = false;
        co_return true;
    }
    // Released while opening: the owner no longer wants it.
    if (teardown) {
        teardown();
    }
    co_return false;
}

void ChannelSubscriptionSlot::release() {
    ++state_->generation;
    state_->opening = false;
    // The slot is emptied before the call, so a teardown that calls release() again finds nothing
    // to run.
    if (Teardown teardown = std::exchange(state_->teardown, {})) {
        teardown();
    }
}

bool ChannelSubscriptionSlot::isHeld() const {
    return static_cast<bool>(state_->teardown);
}

bool ChannelSubscriptionSlot::isOpening() const {
    return state_->opening;
}

std::uint64_t ChannelSubscriptionSlot::generation() const {
    return state_->generation;
}
