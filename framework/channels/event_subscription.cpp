/*
 * Ties a listener to a move-only owner: cancelling goes through the endpoint if it still exists,
 * then drops the state, so repeating it does nothing.
 */
#include "event_subscription.h"

#include "event_channel_endpoint.h"

EventSubscription::EventSubscription(std::shared_ptr<EventListenerState> state)
    : state_(std::move(state)) {
}

EventSubscription::~EventSubscription() {
    cancel();
}

EventSubscription& EventSubscription::operator=(EventSubscription&& other) noexcept {
    if (this != &other) {
        // If the other subscription already replaced this one on its channel, this sends nothing.
        cancel();
        state_ = std::move(other.state_);
    }
    return *this;
}

void EventSubscription::cancel() {
    if (state_ && state_->endpoint) {
        state_->endpoint->cancel(state_);
    }
    state_.reset();
}

bool EventSubscription::isActive() const {
    return state_ && state_->endpoint && state_->endpoint->isCurrent(state_.get());
}
