#pragma once

#include "lifetime_guard.h"
#include "state_export.h"

class ProviderElement;
class Ref;

// Common part of Notifier and AsyncNotifier: the link to the provider that owns
// the notifier in a container.
class STATE_EXPORT NotifierBase {
public:
    virtual ~NotifierBase();
    NotifierBase(const NotifierBase&) = delete;
    NotifierBase& operator=(const NotifierBase&) = delete;

protected:
    NotifierBase() = default;

    // The Ref of this notifier's provider, for reading other providers from
    // methods (build() gets the same Ref as its argument).
    Ref& ref() const;
    // False once the provider was disposed; a notifier method resumed after a
    // co_await checks it before touching the state.
    bool mounted() const;
    // Reports a state change to dependents and listeners.
    void notifyStateChanged();
    // Alive until the provider disposes this notifier (before any of its members go) or
    // the notifier is destroyed; copy it before a co_await, test it after.
    LifetimeToken guard() const { return lifetime_.token(); }

private:
    template <class> friend class NotifierProviderElement;
    template <class> friend class AsyncNotifierProviderElement;

    // Called by the owning element before it lets the notifier go.
    void endLifetime() { lifetime_.end(); }

    ProviderElement* element_ = nullptr;
    LifetimeGuard lifetime_;
};
