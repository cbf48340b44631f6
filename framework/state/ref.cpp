/*
 * Gives a provider's build code its access to the container, with nearly every call passing
 * through live(), which throws once the element is disposed. Watching, reading and listening
 * resolve the other provider through the container, and only watching records a dependency.
 */
#include "ref.h"

#include "provider_container.h"
#include "provider_disposed_error.h"
#include "provider_element.h"

#include <QObject>

ProviderElement& Ref::live() const {
    if (element_->disposed_) {
        throw ProviderDisposedError("Ref used after its provider was disposed");
    }
    return *element_;
}

ProviderElement& Ref::watchElement(const ProviderBase& provider) {
    ProviderElement& self = live();
    ProviderContainer& container = *self.container_;
    ProviderElement& dependency = container.element(provider);
    // live() is checked again because resolving the dependency can run other code that disposes
    // this provider; it then throws before a dependency is recorded.
    container.addDependency(live(), dependency);
    return dependency;
}

ProviderElement& Ref::readElement(const ProviderBase& provider) {
    return live().container_->element(provider);
}

void Ref::listenErased(const ProviderBase& provider, std::function<void(const void*)> callback,
                       bool fireImmediately) {
    ProviderElement& self = live();
    ProviderSubscription subscription =
        self.container_->listenErased(provider, std::move(callback), fireImmediately, &self);
    // If this provider was disposed meanwhile, live() throws and the local subscription's
    // destructor removes the listener. Otherwise the element owns the subscription.
    live().subscriptions_.push_back(std::move(subscription));
}

void Ref::onDispose(std::function<void()> callback) {
    live().disposeCallbacks_.push_back(std::move(callback));
}

KeepAliveLink Ref::keepAlive() {
    ProviderElement& self = live();
    return self.container_->acquireKeepAlive(self);
}

void Ref::disposeWithoutDelay() {
    ProviderElement& self = live();
    self.container_->disposeWithoutDelay(self);
}

void Ref::invalidate(const ProviderBase& provider) {
    live().container_->invalidate(provider);
}

void Ref::invalidate(const ProviderFamilyBase& family) {
    live().container_->invalidate(family);
}

void Ref::invalidateSelf() {
    ProviderElement& self = live();
    self.container_->invalidateElement(self);
}

ProviderContainer& Ref::container() const {
    return *live().container_;
}

TimeSource& Ref::timeSource() const {
    return live().container_->timeSource();
}

QObject* Ref::lifetime() {
    ProviderElement& self = live();
    // Created on first request, so builds that never ask for it allocate nothing.
    if (!self.lifetime_) {
        self.lifetime_ = new QObject;
    }
    return self.lifetime_;
}

bool Ref::mounted() const {
    // Reads the flag directly instead of through live(), so it answers after disposal without
    // throwing.
    return !element_->disposed_;
}
