/*
 * Gives a hold back to the container at most once: the weak pointer and the build number together
 * decide whether it still counts.
 */
#include "keep_alive_link.h"

#include "provider_container.h"
#include "provider_element.h"

#include <utility>

KeepAliveLink::~KeepAliveLink() {
    close();
}

KeepAliveLink::KeepAliveLink(KeepAliveLink&& other) noexcept
    : element_(std::move(other.element_)), build_(other.build_) {
}

KeepAliveLink& KeepAliveLink::operator=(KeepAliveLink&& other) noexcept {
    if (this != &other) {
        close();
        element_ = std::move(other.element_);
        build_ = other.build_;
    }
    return *this;
}

void KeepAliveLink::close() {
    const std::shared_ptr<ProviderElement> element = element_.lock();
    element_.reset();
    // cleanupBuild() has already zeroed the count that an older build's link belonged to, so
    // releasing it now would take a hold from the current build.
    if (!element || element->disposed_ || element->build_ != build_) {
        return;
    }
    element->container_->keepAliveReleased(*element);
}

bool KeepAliveLink::isActive() const {
    const std::shared_ptr<ProviderElement> element = element_.lock();
    return element && !element->disposed_ && element->build_ == build_;
}
