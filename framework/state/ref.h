#pragma once

#include "keep_alive_link.h"
#include "provider_base.h"
#include "state_export.h"

#include <functional>
#include <type_traits>

class ProviderContainer;
class ProviderElement;
class QObject;
class TimeSource;

// Shared by the provider classes: adapts a typed listener to the container's
// type-erased callback. `State` is what listeners of that provider receive.
template <class State, class F> std::function<void(const void*)> makeErasedListener(F&& callback) {
    static_assert(std::is_invocable_v<F&, const State&> || std::is_invocable_v<F&>,
                  "a listener takes (const State&) or nothing");
    if constexpr (std::is_invocable_v<F&, const State&>) {
        return [cb = std::forward<F>(callback)](const void* value) mutable {
            cb(*static_cast<const State*>(value));
        };
    } else {
        return [cb = std::forward<F>(callback)](const void*) mutable { cb(); };
    }
}

// What a provider's builder (or a notifier, through ref()) uses to reach other
// providers. One Ref per provider per container; it stays valid while the
// provider lives. Every method throws ProviderDisposedError once the provider
// has been disposed.
//
// Reading the value a provider gives: a Provider<T> gives `const T&`, a
// NotifierProvider / AsyncNotifierProvider gives its notifier (`N&`). Copy a
// `const T&` to keep it past the next rebuild of that provider.
class STATE_EXPORT Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    // Reads `provider` and rebuilds this provider when it changes. Dependents
    // are rebuilt lazily: on their next read, or at once when something
    // listens to them (directly or through providers that watch them), so a
    // change rebuilds each dependent once and listeners never see stale values.
    // Call it from build(); in an async build, before the first co_await.
    template <class P> decltype(auto) watch(const P& provider) {
        return P::valueOf(watchElement(provider));
    }

    // Reads `provider` without depending on it.
    template <class P> decltype(auto) read(const P& provider) {
        return P::valueOf(readElement(provider));
    }

    // Calls `callback(const State&)` (or `callback()`) on each change of
    // `provider` until this provider is rebuilt or disposed.
    template <class P, class F>
    void listen(const P& provider, F&& callback, bool fireImmediately = false) {
        listenErased(provider, makeErasedListener<typename P::State>(std::forward<F>(callback)),
                     fireImmediately);
    }

    // Runs when the current build goes: before a rebuild or at disposal, in
    // the order registered.
    void onDispose(std::function<void()> callback);
    // Keeps an auto-dispose provider alive while the link is held (see KeepAliveLink).
    [[nodiscard]] KeepAliveLink keepAlive();
    // Until the next build, an auto-dispose provider goes as soon as nothing uses it,
    // without its keep-alive delay (e.g. so that a failed value is not kept).
    void disposeWithoutDelay();

    void invalidate(const ProviderBase& provider);
    void invalidate(const ProviderFamilyBase& family);
    // Disposes the current build and rebuilds (at once when listened to).
    void invalidateSelf();

    ProviderContainer& container() const;
    TimeSource& timeSource() const;
    // A QObject that lives as long as the current build: use it as the context
    // of connections and timers. It is deleted (before onDispose callbacks run)
    // when the provider is rebuilt or disposed.
    QObject* lifetime();
    // False once the provider has been disposed.
    bool mounted() const;

private:
    friend class ProviderElement;
    explicit Ref(ProviderElement* element) : element_(element) {}

    ProviderElement& watchElement(const ProviderBase& provider);
    ProviderElement& readElement(const ProviderBase& provider);
    void listenErased(const ProviderBase& provider, std::function<void(const void*)> callback,
                      bool fireImmediately);
    ProviderElement& live() const;

    ProviderElement* element_;
};
