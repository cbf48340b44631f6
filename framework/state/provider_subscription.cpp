/*
 * Ends a listener's registration on a provider element, whether by an explicit close, destruction
 * or move assignment. The element is held weakly, so closing late finds nothing to lock and does
 * nothing.
 */
#include "provider_subscription.h"

#include "provider_container.h"
#include "provider_element.h"

#include <utility>

ProviderSubscription::~ProviderSubscription() {
    close();
}

ProviderSubscription::ProviderSubscription(ProviderSubscription&& other) noexcept
    : element_(std::move(other.element_)), listener_(std::exchange(other.listener_, nullptr)) {
}

ProviderSubscription& ProviderSubscription::operator=(ProviderSubscription&& other) noexcept {
    // Without this check, a self-move would close its own listener.
    if (this != &other) {
        close();
        element_ = std::move(other.element_);
        listener_ = std::exchange(other.listener_, nullptr);
    }
    return *this;
}

void ProviderSubscription::close() {
    // Both members are cleared before any call out, so a repeated or nested close() finds nothing
    // to do. The container is told only while the element is not disposed.
    ProviderListener* listener = std::exchange(listener_, nullptr);
    const std::shared_ptr<ProviderElement> element = element_.lock();
    element_.reset();
    if (!element || !listener) {
        return;
    }
    element->releaseListener(listener);
    if (!element->disposed_) {
        element->container_->listenerRemoved(*element);
    }
}

bool ProviderSubscription::isActive() const {
    const std::shared_ptr<ProviderElement> element = element_.lock();
    return element && listener_ && listener_->active;
}
