#pragma once

#include "state_export.h"

#include <memory>

class ProviderElement;
struct ProviderListener;

// Keeps one listener on a provider. Closing it, or destroying it, removes the
// listener at once (also from inside a notification: a closed listener is
// not called again). It may outlive its container; it then does nothing.
class STATE_EXPORT ProviderSubscription {
public:
    ProviderSubscription() = default;
    ~ProviderSubscription();
    ProviderSubscription(ProviderSubscription&& other) noexcept;
    ProviderSubscription& operator=(ProviderSubscription&& other) noexcept;
    ProviderSubscription(const ProviderSubscription&) = delete;
    ProviderSubscription& operator=(const ProviderSubscription&) = delete;

    void close();
    // False once closed, or when the provider was disposed with its container.
    bool isActive() const;

private:
    friend class ProviderContainer;
    ProviderSubscription(std::weak_ptr<ProviderElement> element, ProviderListener* listener)
        : element_(std::move(element)), listener_(listener) {}

    std::weak_ptr<ProviderElement> element_;
    ProviderListener* listener_ = nullptr;
};
