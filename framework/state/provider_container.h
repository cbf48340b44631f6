#pragma once

#include "provider_base.h"
#include "provider_element.h"
#include "provider_override.h"
#include "provider_subscription.h"
#include "ref.h"
#include "state_export.h"

#include <cstdint>
#include <memory>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

class QObject;
class QThread;
class TimeSource;

// Holds the values of providers. A value is created on its first read (or
// listen, or watch from another provider), owned by the container and kept
// until it is invalidated, auto-disposed or the container is disposed.
//
//   ProviderContainer container;                       // or ({overrides...}, &timeSource)
//   int n = container.read(counterProvider);           // Provider<T> -> const T&
//   auto& chat = container.read(chatProvider(slug));   // notifier providers -> N&
//   auto sub = container.listen(chatProvider(slug),
//                               [](const ChatState& s) { ... });
//
// Listeners are called synchronously on the UI thread when what they listen to
// changes: a notifier's state after setState(), a provider's value after a
// rebuild. A change is reported only when the new value differs (operator==)
// where the type has operator==; otherwise every change is reported. A listener
// added during a notification does not receive that notification; one removed
// during it is not called again. Listeners never run inside a provider's build:
// a change caused while a provider builds reaches them right after that build.
//
// Disposal (dispose() or the destructor) disposes every value in the reverse
// order of creation, a provider always before the providers it depends on,
// running each one's onDispose callbacks. A provider counts as created when its
// first build finishes, so dependencies created during a build come first.
//
// Everything runs on the thread that created the container (the UI thread).
class STATE_EXPORT ProviderContainer {
public:
    // `timeSource` runs the keep-alive delays of auto-dispose providers; it must
    // outlive the container. Null means RealTimeSource::instance().
    explicit ProviderContainer(TimeSource* timeSource = nullptr);
    explicit ProviderContainer(std::vector<ProviderOverride> overrides,
                               TimeSource* timeSource = nullptr);
    ~ProviderContainer();
    ProviderContainer(const ProviderContainer&) = delete;
    ProviderContainer& operator=(const ProviderContainer&) = delete;

    // The provider's value, created (or brought up to date) first. A builder's
    // exception propagates to the caller; the next read tries again.
    template <class P> decltype(auto) read(const P& provider) {
        return P::valueOf(element(provider));
    }

    // Calls `callback(const State&)` (or `callback()`) on each change until the
    // returned subscription is closed or destroyed. State is T for Provider<T>,
    // the notifier's state for notifier providers. Listening keeps an
    // auto-dispose provider alive.
    template <class P, class F>
    requires std::is_invocable_v<F&, const typename P::State&> || std::is_invocable_v<F&>
    [[nodiscard]] ProviderSubscription listen(const P& provider, F&& callback,
                                              bool fireImmediately = false) {
        return listenErased(provider,
                            makeErasedListener<typename P::State>(std::forward<F>(callback)),
                            fireImmediately, nullptr);
    }

    // As above, but the subscription lives until `context` is destroyed (or the
    // container is disposed): bind listeners of a widget to the widget.
    template <class P, class F>
    void listen(const P& provider, QObject* context, F&& callback, bool fireImmediately = false) {
        bindToContext(listen(provider, std::forward<F>(callback), fireImmediately), context);
    }

    // As above, but `callback(previous, next)` also gets the state the listener
    // saw last (`initial` before its first call), so a widget can react to what
    // changed: toast an error once when it appears, announce a finished save.
    template <class P, class F>
    requires std::is_invocable_v<F&, const typename P::State&, const typename P::State&>
    void listenWithPrevious(const P& provider, QObject* context, F&& callback,
                            bool fireImmediately = false, typename P::State initial = {}) {
        using State = typename P::State;
        auto last = std::make_shared<State>(std::move(initial));
        listen(
            provider, context,
            [last, callback = std::forward<F>(callback)](const State& state) mutable {
                const State previous = std::exchange(*last, state);
                callback(previous, state);
            },
            fireImmediately);
    }

    // Disposes the provider's current build (its onDispose callbacks run now)
    // and rebuilds it: at once when something listens to it or to a dependent,
    // otherwise on the next read. Listeners then get the new value if it differs.
    // A notifier keeps its object; its build() runs again.
    void invalidate(const ProviderBase& provider);
    // Invalidates every member of the family that exists in this container.
    void invalidate(const ProviderFamilyBase& family);

    // invalidate() followed by read().
    template <class P> decltype(auto) refresh(const P& provider) {
        invalidate(provider);
        return read(provider);
    }

    // Whether the provider currently has a value in this container.
    bool exists(const ProviderBase& provider) const;

    void dispose();
    bool isDisposed() const { return disposed_; }

    TimeSource& timeSource() const { return *timeSource_; }

    // For tests and debugging: listeners (container and Ref::listen) of the
    // provider, providers watching it, and the number of live providers.
    int listenerCount(const ProviderBase& provider) const;
    int watcherCount(const ProviderBase& provider) const;
    std::size_t providerCount() const;

private:
    friend class Ref;
    friend class ProviderElement;
    friend class ProviderSubscription;
    friend class KeepAliveLink;
    friend class NotifierBase;

    struct Key {
        const ProviderCore* core;
        const FamilyArg* arg;
        std::size_t hash;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const { return key.hash; }
    };
    struct KeyEqual {
        bool operator()(const Key& a, const Key& b) const {
            return a.core == b.core &&
                   (a.arg == b.arg || (a.arg && b.arg && a.arg->equals(*b.arg)));
        }
    };
    class Batch;

    static Key keyOf(const ProviderCore* core, const FamilyArg* arg);

    ProviderElement& element(const ProviderBase& provider);
    ProviderElement* find(const ProviderBase& provider) const;
    ProviderElement& create(const ProviderBase& provider, const Key& key);
    ProviderSubscription listenErased(const ProviderBase& provider,
                                      std::function<void(const void*)> callback,
                                      bool fireImmediately, ProviderElement* owner);
    void bindToContext(ProviderSubscription subscription, QObject* context);

    static Key keyOf(const ProviderElement& element);

    // Entry points for the element's own handles.
    void elementChanged(ProviderElement& element);
    void listenerRemoved(ProviderElement& element);
    KeepAliveLink acquireKeepAlive(ProviderElement& element);
    void keepAliveReleased(ProviderElement& element);
    void disposeWithoutDelay(ProviderElement& element);

    void bringUpToDate(ProviderElement& element);
    void rebuild(ProviderElement& element, bool firstBuild);
    void finishBuild(ProviderElement& element);
    void cleanupBuild(ProviderElement& element);
    void propagateChange(ProviderElement& element);
    void markDirty(ProviderElement& element);
    void markCheck(ProviderElement& element);
    void queueRefreshIfListened(ProviderElement& element);
    void notifyListeners(ProviderElement& element);
    void invalidateElement(ProviderElement& element);

    void addDependency(ProviderElement& dependent, ProviderElement& dependency);

    static bool isInUse(const ProviderElement& element);
    void queueDisposeCheck(ProviderElement& element);
    void cancelDisposeTimer(ProviderElement& element);
    void disposeWhenUnused(ProviderElement& element);
    void disposeElement(ProviderElement& element);
    void disposeWithDependents(ProviderElement& element);
    void flush();

    void checkThread() const;

    TimeSource* timeSource_;
    QThread* thread_;
    std::unique_ptr<QObject> timerContext_;
    std::unordered_map<Key, std::shared_ptr<ProviderElement>, KeyHash, KeyEqual> elements_;
    std::unordered_map<Key, ProviderOverride, KeyHash, KeyEqual> overrides_;
    std::uint64_t creationCounter_ = 0;

    int batchDepth_ = 0;
    int buildDepth_ = 0;
    bool flushing_ = false;
    bool disposing_ = false;
    bool disposed_ = false;
    std::vector<std::shared_ptr<ProviderElement>> pendingNotify_;
    std::vector<std::shared_ptr<ProviderElement>> pendingRefresh_;
    std::vector<std::shared_ptr<ProviderElement>> pendingDisposeChecks_;
};
