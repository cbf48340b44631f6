/*
 * Runs a graph of lazily built values: an element is created on first read, linked to what it
 * watches, marked stale by a change and rebuilt when it is read or has listeners. A change marks
 * direct dependents Dirty and those further out Check; Check leads to a rebuild only if a
 * dependency really changed. Work that must wait is queued under a Batch, and the outermost one
 * ends in flush(), which notifies, then refreshes, then weighs disposal. Edges are raw pointers
 * held at both ends, so the two ends must be updated together.
 */
#include "provider_container.h"

#include "provider_disposed_error.h"

#include "framework/async/real_time_source.h"

#include <QDebug>
#include <QObject>
#include <QThread>

#include <algorithm>
#include <exception>
#include <stdexcept>

namespace {

template <class T> bool contains(const std::vector<T*>& list, const T* item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

// Fills the gap with the last entry, so the order is not kept: erasing A from {A, B, C} leaves {C,
// B}. An absent item changes nothing.
template <class T> void eraseOne(std::vector<T*>& list, const T* item) {
    const auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end()) {
        *it = list.back();
        list.pop_back();
    }
}

QString describe(const ProviderElement& element) {
    return element.name() ? QString::fromUtf8(element.name())
                          : QStringLiteral("provider@%1").arg(quintptr(&element), 0, 16);
}

// Deleting it with its context closes the subscription: listeners bound to a widget.
class ContextSubscription final : public QObject {
public:
    ContextSubscription(ProviderSubscription subscription, QObject* context)
        : QObject(context), subscription_(std::move(subscription)) {}

private:
    ProviderSubscription subscription_;
};

} // namespace

// Groups the work of one entry point: changes mark elements, and when the
// outermost batch ends, listened elements are refreshed and unused auto-dispose
// elements get their timers. Skipped when leaving by an exception; the queued
// work then runs with the next batch.
class ProviderContainer::Batch {
public:
    explicit Batch(ProviderContainer& container)
        : container_(container), exceptions_(std::uncaught_exceptions()) {
        ++container_.batchDepth_;
    }
    ~Batch() {
        // Compared with the count at entry, not with zero: a batch opened by a destructor during
        // unwinding starts at 1 and still flushes if it ends at 1.
        if (--container_.batchDepth_ == 0 && std::uncaught_exceptions() == exceptions_) {
            container_.flush();
        }
    }
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

private:
    ProviderContainer& container_;
    int exceptions_;
};

ProviderContainer::ProviderContainer(TimeSource* timeSource)
    : ProviderContainer(std::vector<ProviderOverride>{}, timeSource) {
}

ProviderContainer::ProviderContainer(std::vector<ProviderOverride> overrides,
                                     TimeSource* timeSource)
    : timeSource_(timeSource ? timeSource : &RealTimeSource::instance()),
      thread_(QThread::currentThread()), timerContext_(std::make_unique<QObject>()) {
    // Of two overrides with the same target, the later one wins.
    for (ProviderOverride& item : overrides) {
        const Key key = keyOf(item.targetCore().get(), item.targetArg().get());
        // The stored key points into its own override: replace the entry whole.
        overrides_.erase(key);
        const Key stored = keyOf(item.targetCore().get(), item.targetArg().get());
        overrides_.emplace(stored, std::move(item));
    }
}

ProviderContainer::~ProviderContainer() {
    dispose();
}

void ProviderContainer::checkThread() const {
    Q_ASSERT_X(QThread::currentThread() == thread_, "ProviderContainer",
               "used from a thread other than the one that created it");
}

ProviderContainer::Key ProviderContainer::keyOf(const ProviderCore* core, const FamilyArg* arg) {
    std::size_t hash = std::hash<const void*>{}(core);
    if (arg) {
        // Mixing in the core's hash spreads members of different families that have equal
        // arguments. A plain provider has no argument and keeps the core's hash alone.
        hash ^= arg->hash() + 0x9e3779b97f4a7c15ULL + (hash << 6) + (hash >> 2);
    }
    return Key{core, arg, hash};
}

// Built from identity_, not builder_, so an overridden element is still found through the provider
// it stands in for.
ProviderContainer::Key ProviderContainer::keyOf(const ProviderElement& element) {
    return Key{element.identity_.get(), element.arg_.get(), element.hash_};
}

// Only looks: nothing is built or refreshed, so the element returned may be stale.
ProviderElement* ProviderContainer::find(const ProviderBase& provider) const {
    checkThread();
    const auto it = elements_.find(keyOf(provider.core().get(), provider.familyArg().get()));
    if (it == elements_.end() || it->second->disposed_) {
        return nullptr;
    }
    return it->second.get();
}

ProviderElement& ProviderContainer::element(const ProviderBase& provider) {
    checkThread();
    // Closed while disposing too: a callback reading a provider then could otherwise create an
    // element that is not in the list dispose() is working through.
    if (disposed_ || disposing_) {
        throw ProviderDisposedError("ProviderContainer used after dispose()");
    }
    const Key key = keyOf(provider.core().get(), provider.familyArg().get());
    const auto it = elements_.find(key);
    if (it != elements_.end()) {
        ProviderElement& found = *it->second;
        // The common read ends here, without a batch and so without a flush.
        if (found.freshness_ == ProviderElement::Freshness::Clean) {
            return found;
        }
        Batch batch(*this);
        bringUpToDate(found);
        return found;
    }
    Batch batch(*this);
    return create(provider, key);
}

ProviderElement& ProviderContainer::create(const ProviderBase& provider, const Key& key) {
    std::shared_ptr<const ProviderCore> builder = provider.core();
    if (!overrides_.empty()) {
        auto it = overrides_.find(key);
        // No override for this one member, so try one for the whole family, which is stored
        // without an argument.
        if (it == overrides_.end() && key.arg) {
            it = overrides_.find(keyOf(key.core, nullptr));
        }
        if (it != overrides_.end()) {
            builder = it->second.replacement();
        }
    }
    const std::shared_ptr<ProviderElement> created = builder->createElement();
    created->container_ = this;
    // The identity stays that of the declared provider even when an override builds the value;
    // lookups, family invalidation and the autoDispose options go by it.
    created->identity_ = provider.core();
    created->builder_ = std::move(builder);
    created->arg_ = provider.familyArg();
    created->hash_ = key.hash;
    // Entered before the first build, so that a build which reads its own provider finds this
    // element instead of creating a second. The key's pointers stay valid because the element
    // shares ownership of both objects.
    elements_.emplace(keyOf(*created), created);
    try {
        rebuild(*created, true);
    } catch (...) {
        // Takes the half-made element out of the table again, so the next read starts afresh.
        disposeElement(*created);
        throw;
    }
    // Numbered after the build, so providers first created by that build get lower numbers: if A
    // reads a new B, B gets 1 and A gets 2. Disposal, newest first, then reaches A before B.
    created->creation_ = ++creationCounter_;
    // Nothing may be using it yet: a plain read of an auto-dispose provider has to start its
    // disposal delay too.
    queueDisposeCheck(*created);
    return *created;
}

ProviderSubscription ProviderContainer::listenErased(const ProviderBase& provider,
                                                     std::function<void(const void*)> callback,
                                                     bool fireImmediately, ProviderElement* owner) {
    // Opened before the element is created, so its dispose check waits until the listener has been
    // counted.
    Batch batch(*this);
    ProviderElement& target = element(provider);
    // The last value is the slot the listener is about to take, so it must be read before
    // push_back().
    auto* listener = new ProviderListener{std::move(callback), owner, target.listeners_.size()};
    target.listeners_.push_back(listener);
    ++target.activeListeners_;
    cancelDisposeTimer(target);
    ProviderSubscription subscription(target.weak_from_this(), listener);
    // This call happens before the caller has the subscription in hand.
    if (fireImmediately) {
        listener->callback(target.observedValue());
    }
    return subscription;
}

void ProviderContainer::bindToContext(ProviderSubscription subscription, QObject* context) {
    Q_ASSERT(context);
    if (context) {
        // The context becomes the QObject parent, which owns the new object and deletes it.
        new ContextSubscription(std::move(subscription), context);
    }
}

void ProviderContainer::bringUpToDate(ProviderElement& element) {
    // If A watches B and B watches A, the pull comes back to A while its build is still running
    // and ends here instead of recursing without end.
    if (element.building_) {
        throw std::logic_error("circular dependency: " + describe(element).toStdString() +
                               " depends on itself");
    }
    const std::shared_ptr<ProviderElement> keep = element.shared_from_this();
    if (element.freshness_ == ProviderElement::Freshness::Check) {
        // Bring the dependencies up to date first; one that changes marks this dirty.
        std::vector<std::shared_ptr<ProviderElement>> dependencies;
        // Works on a copy with strong references, because refreshing a dependency can run code
        // that disposes elements and edits dependencies_.
        dependencies.reserve(element.dependencies_.size());
        for (ProviderElement* dependency : element.dependencies_) {
            dependencies.push_back(dependency->shared_from_this());
        }
        for (const auto& dependency : dependencies) {
            // Once this is Dirty a rebuild is certain, and the new build may not watch the
            // remaining dependencies at all, so they are not refreshed.
            if (element.freshness_ != ProviderElement::Freshness::Check || element.disposed_) {
                break;
            }
            if (!dependency->disposed_ &&
                dependency->freshness_ != ProviderElement::Freshness::Clean) {
                bringUpToDate(*dependency);
            }
        }
        // No dependency marked this Dirty, so the old value stands. With B = (A > 2) and C
        // watching B, A going from 3 to 5 rebuilds B, which is still true, and C turns Clean
        // without a build.
        if (element.freshness_ == ProviderElement::Freshness::Check) {
            element.freshness_ = ProviderElement::Freshness::Clean;
        }
    }
    if (element.freshness_ == ProviderElement::Freshness::Dirty && !element.disposed_) {
        rebuild(element, false);
    }
}

void ProviderContainer::rebuild(ProviderElement& element, bool firstBuild) {
    const std::shared_ptr<ProviderElement> keep = element.shared_from_this();
    // Building also mutes notifications from the element's own onDispose callbacks.
    element.building_ = true;
    if (!firstBuild) {
        cleanupBuild(element);
    }
    // The old list is kept during the build so that addDependency() can tell which back edges
    // already exist and finishBuild() can drop those no longer wanted.
    element.previousDependencies_ = std::move(element.dependencies_);
    element.dependencies_.clear();
    bool changed = false;
    // While this is above zero, propagateChange() queues listener calls instead of making them.
    ++buildDepth_;
    try {
        changed = element.performBuild(element.ref_, firstBuild);
    } catch (...) {
        --buildDepth_;
        element.building_ = false;
        // The edges watched before the throw are kept and the others dropped. The element is left
        // Dirty, so the next read tries the build again.
        finishBuild(element);
        element.freshness_ = ProviderElement::Freshness::Dirty;
        throw;
    }
    --buildDepth_;
    element.building_ = false;
    finishBuild(element);
    if (element.disposed_) {
        return;
    }
    element.freshness_ = ProviderElement::Freshness::Clean;
    // A first build replaces no value that anyone has seen, so there is no change to report.
    if (changed && !firstBuild) {
        propagateChange(element);
    }
}

void ProviderContainer::finishBuild(ProviderElement& element) {
    // Drop the edges to what the previous build watched and this one did not.
    for (ProviderElement* dependency : element.previousDependencies_) {
        // If the last build watched {A, B} and this one {B, C}, only A loses its edge here; C got
        // its edge in addDependency(). A may now be unused, hence the check.
        if (!contains(element.dependencies_, dependency)) {
            eraseOne(dependency->dependents_, &element);
            queueDisposeCheck(*dependency);
        }
    }
    element.previousDependencies_.clear();
}

void ProviderContainer::cleanupBuild(ProviderElement& element) {
    // The new build number makes the links handed out so far stale, so they no longer touch the
    // count. That is why the count can be zeroed here; the two lines belong together.
    ++element.build_;
    element.keepAliveLinks_ = 0;
    element.skipKeepAliveDelay_ = false;
    // The lifetime object goes first: connections and timers bound to it stop
    // before the onDispose callbacks tear down what they would touch.
    delete std::exchange(element.lifetime_, nullptr);
    {
        // Moved to a local first, so code that runs while they close sees an empty list. They are
        // gone at the end of this block, before the onDispose callbacks run.
        std::vector<ProviderSubscription> subscriptions = std::move(element.subscriptions_);
        element.subscriptions_.clear();
    }
    // Taken out before running, so a callback registered meanwhile goes into the fresh list and
    // does not disturb this loop.
    std::vector<std::function<void()>> callbacks = std::move(element.disposeCallbacks_);
    element.disposeCallbacks_.clear();
    for (const auto& callback : callbacks) {
        // A callback that throws a std::exception is reported and the remaining ones still run.
        try {
            callback();
        } catch (const std::exception& error) {
            qWarning().noquote() << "onDispose of" << describe(element) << "threw:" << error.what();
        }
    }
    // Dropping the keep-alive holds may have left the element unused. When called from
    // disposeElement(), disposed_ is already set and this queues nothing.
    queueDisposeCheck(element);
}

void ProviderContainer::elementChanged(ProviderElement& element) {
    checkThread();
    Batch batch(*this);
    propagateChange(element);
}

void ProviderContainer::propagateChange(ProviderElement& element) {
    // Dependents are marked before any listener is called, so a listener that reads one of them
    // gets a rebuilt value, not the old one.
    for (ProviderElement* dependent : element.dependents_) {
        markDirty(*dependent);
    }
    if (buildDepth_ == 0) {
        notifyListeners(element);
    } else if (element.activeListeners_ > 0 && !element.notifyPending_) {
        // Changed by a pull from inside another provider's build: listeners run
        // once that build is over, so they never see a provider mid-build.
        element.notifyPending_ = true;
        pendingNotify_.push_back(element.shared_from_this());
    }
}

void ProviderContainer::markDirty(ProviderElement& element) {
    if (element.building_ || element.disposed_ ||
        element.freshness_ == ProviderElement::Freshness::Dirty) {
        return;
    }
    const bool wasClean = element.freshness_ == ProviderElement::Freshness::Clean;
    element.freshness_ = ProviderElement::Freshness::Dirty;
    // Coming from Check, the dependents were already marked on the way there; only the element's
    // own state needs raising.
    if (wasClean) {
        // Queued before its dependents, so refreshes run from the source outwards.
        queueRefreshIfListened(element);
        for (ProviderElement* dependent : element.dependents_) {
            markCheck(*dependent);
        }
    }
}

void ProviderContainer::markCheck(ProviderElement& element) {
    // Stopping at anything not Clean visits a shared dependent once: if B and C watch A and D
    // watches both, D is marked through B and skipped through C.
    if (element.building_ || element.disposed_ ||
        element.freshness_ != ProviderElement::Freshness::Clean) {
        return;
    }
    element.freshness_ = ProviderElement::Freshness::Check;
    queueRefreshIfListened(element);
    for (ProviderElement* dependent : element.dependents_) {
        markCheck(*dependent);
    }
}

void ProviderContainer::queueRefreshIfListened(ProviderElement& element) {
    // Elements without listeners stay stale until somebody reads them. Queuing one twice does no
    // harm, as flush() skips those already Clean.
    if (element.activeListeners_ > 0) {
        pendingRefresh_.push_back(element.shared_from_this());
    }
}

void ProviderContainer::notifyListeners(ProviderElement& element) {
    // Also withdraws a queued notification: the value sent now is the latest, and flush() passes
    // over elements without this flag.
    element.notifyPending_ = false;
    if (element.activeListeners_ == 0) {
        return;
    }
    const std::shared_ptr<ProviderElement> keep = element.shared_from_this();
    // Each call takes a new number. If the first of three listeners changes the state again in
    // round 5, the nested call runs as round 6 and reaches all three, and the outer loop then
    // stops.
    const std::uint64_t round = ++element.notifyRound_;
    struct Notifying {
        ProviderElement& element;
        explicit Notifying(ProviderElement& e) : element(e) { ++element.notifying_; }
        ~Notifying() {
            // Loops walk the list by index, so slots must not shift under them. Holes are closed
            // only when the outermost notification ends, even if a callback throws.
            if (--element.notifying_ == 0 && element.holes_ > 0) {
                element.compactListeners();
            }
        }
    } notifying(element);
    const void* value = element.observedValue();
    // Listeners added from here on do not get this change.
    const std::size_t count = element.listeners_.size();
    // By index, because a callback may add listeners and make the vector move its storage.
    for (std::size_t i = 0; i < count; ++i) {
        ProviderListener* listener = element.listeners_[i];
        if (!listener || !listener->active) {
            continue;
        }
        listener->callback(value);
        // A nested change has already told everyone the newer value.
        if (element.notifyRound_ != round || element.disposed_) {
            break;
        }
    }
}

void ProviderContainer::invalidate(const ProviderBase& provider) {
    if (disposed_ || disposing_) {
        return;
    }
    // A provider with no element needs nothing: its first read builds it anyway.
    if (ProviderElement* found = find(provider)) {
        invalidateElement(*found);
    }
}

void ProviderContainer::invalidate(const ProviderFamilyBase& family) {
    checkThread();
    if (disposed_ || disposing_) {
        return;
    }
    // Collected first, because the onDispose callbacks run below may add or remove table entries.
    std::vector<std::shared_ptr<ProviderElement>> members;
    for (const auto& [key, element] : elements_) {
        if (key.core == family.core().get()) {
            members.push_back(element);
        }
    }
    // The table has no useful order; sorting makes the callbacks run from the oldest member to the
    // newest.
    std::sort(members.begin(), members.end(),
              [](const auto& a, const auto& b) { return a->creation_ < b->creation_; });
    Batch batch(*this);
    for (const auto& member : members) {
        invalidateElement(*member);
    }
}

void ProviderContainer::invalidateElement(ProviderElement& element) {
    checkThread();
    if (element.disposed_) {
        return;
    }
    if (element.building_) {
        qWarning().noquote() << "invalidate of" << describe(element)
                             << "during its own build is ignored";
        return;
    }
    Batch batch(*this);
    const std::shared_ptr<ProviderElement> keep = element.shared_from_this();
    element.building_ = true;
    // The old build is torn down at once, but the new one waits for the next read or, if there are
    // listeners, for the flush. The edges stay in place until then.
    cleanupBuild(element);
    element.building_ = false;
    const bool wasClean = element.freshness_ == ProviderElement::Freshness::Clean;
    element.freshness_ = ProviderElement::Freshness::Dirty;
    // Dependents get only Check: if the rebuild yields an equal value, they keep theirs.
    if (wasClean) {
        for (ProviderElement* dependent : element.dependents_) {
            markCheck(*dependent);
        }
    }
    // Unlike in markDirty(), this also happens for an element that was already Dirty, so
    // invalidating a listened provider whose last build failed makes it try again.
    queueRefreshIfListened(element);
}

void ProviderContainer::addDependency(ProviderElement& dependent, ProviderElement& dependency) {
    // Watching the same provider twice in a build makes one edge.
    if (contains(dependent.dependencies_, &dependency)) {
        return;
    }
    dependent.dependencies_.push_back(&dependency);
    // An edge left from the previous build still has its back pointer, and a second one would
    // survive the single eraseOne() that later removes it.
    if (!contains(dependent.previousDependencies_, &dependency)) {
        dependency.dependents_.push_back(&dependent);
        cancelDisposeTimer(dependency);
    }
}

void ProviderContainer::listenerRemoved(ProviderElement& element) {
    checkThread();
    Batch batch(*this);
    queueDisposeCheck(element);
}

KeepAliveLink ProviderContainer::acquireKeepAlive(ProviderElement& element) {
    ++element.keepAliveLinks_;
    cancelDisposeTimer(element);
    // The link carries the build number, by which it later knows whether its hold still counts.
    return KeepAliveLink(element.weak_from_this(), element.build_);
}

void ProviderContainer::keepAliveReleased(ProviderElement& element) {
    checkThread();
    Batch batch(*this);
    // KeepAliveLink::close() has checked the build number, so this hold is still part of the
    // count.
    --element.keepAliveLinks_;
    queueDisposeCheck(element);
}

void ProviderContainer::disposeWithoutDelay(ProviderElement& element) {
    checkThread();
    Batch batch(*this);
    // Stays in force until the next cleanupBuild(). It removes only the delay: an element in use
    // is kept, and one without autoDispose is not queued at all.
    element.skipKeepAliveDelay_ = true;
    cancelDisposeTimer(element);
    queueDisposeCheck(element);
}

bool ProviderContainer::isInUse(const ProviderElement& element) {
    return element.activeListeners_ > 0 || !element.dependents_.empty() ||
           element.keepAliveLinks_ > 0;
}

void ProviderContainer::queueDisposeCheck(ProviderElement& element) {
    if (!disposing_ && !element.disposed_ && element.identity_->options.autoDispose) {
        // Only queued, not decided: a provider that loses one listener and gains another within
        // the same batch is in use again by the time it is checked.
        pendingDisposeChecks_.push_back(element.shared_from_this());
    }
}

void ProviderContainer::cancelDisposeTimer(ProviderElement& element) {
    if (element.disposeTimer_ != 0) {
        // 0 stands for no timer; the field is reset as the id is taken, so the same timer is not
        // cancelled twice.
        timeSource_->cancel(std::exchange(element.disposeTimer_, 0));
    }
}

void ProviderContainer::disposeWhenUnused(ProviderElement& element) {
    if (element.disposed_ || disposing_ || element.building_) {
        return;
    }
    if (isInUse(element)) {
        cancelDisposeTimer(element);
        return;
    }
    if (element.skipKeepAliveDelay_) {
        disposeElement(element);
        return;
    }
    // A running timer is not restarted, so the delay counts from when the element was first found
    // unused.
    if (element.disposeTimer_ != 0) {
        return;
    }
    // Even a keepAliveMs of 0 goes through the time source. The callback holds a weak pointer, so
    // a waiting timer does not keep the element in memory.
    element.disposeTimer_ =
        timeSource_->singleShot(element.identity_->options.keepAliveMs, timerContext_.get(),
                                [this, weak = element.weak_from_this()] {
                                    const std::shared_ptr<ProviderElement> target = weak.lock();
                                    if (!target || target->disposed_) {
                                        return;
                                    }
                                    // This timer has fired, so its id is cleared before
                                    // disposeElement() would try to cancel it.
                                    target->disposeTimer_ = 0;
                                    if (isInUse(*target) || target->building_) {
                                        return;
                                    }
                                    Batch batch(*this);
                                    disposeElement(*target);
                                });
}

void ProviderContainer::disposeElement(ProviderElement& element) {
    if (element.disposed_) {
        return;
    }
    // Erasing the table entry below may drop the last other reference.
    const std::shared_ptr<ProviderElement> keep = element.shared_from_this();
    // Set before any callback runs: from here find() no longer returns the element, marks pass it
    // by and a nested call returns at once.
    element.disposed_ = true;
    cancelDisposeTimer(element);
    // Runs while the value still exists, since onDispose callbacks may need it; destroyValue()
    // comes later.
    cleanupBuild(element);
    // Each dependency loses a watcher and may become unused itself, so disposal can travel up a
    // chain: the last reader goes, then its source, then the source of that.
    for (ProviderElement* dependency : element.dependencies_) {
        eraseOne(dependency->dependents_, &element);
        queueDisposeCheck(*dependency);
    }
    element.dependencies_.clear();
    for (ProviderElement* dependent : element.dependents_) {
        eraseOne(dependent->dependencies_, &element);
        // A dependent has lost a source it was built from, so it must build again, which creates a
        // new element for this provider if it still watches it.
        markDirty(*dependent);
    }
    element.dependents_.clear();
    for (ProviderListener* listener : element.listeners_) {
        if (listener) {
            listener->active = false;
        }
    }
    element.activeListeners_ = 0;
    element.freshness_ = ProviderElement::Freshness::Dirty;
    element.destroyValue();
    // During dispose() the entries stay until the whole table is cleared at the end.
    if (!disposing_) {
        const auto it = elements_.find(keyOf(element));
        if (it != elements_.end() && it->second.get() == &element) {
            elements_.erase(it);
        }
    }
}

void ProviderContainer::disposeWithDependents(ProviderElement& element) {
    if (element.disposed_ || element.disposing_) {
        return;
    }
    // Stops the recursion when providers reach each other in a circle, for example when A listens
    // to B while B watches A.
    element.disposing_ = true;
    // Whatever watches or listens to this provider goes first, newest first.
    for (;;) {
        // Searched anew in each round, because disposing one user changes both lists and may take
        // others with it. With users created as 4 and 7, 7 goes first.
        ProviderElement* next = nullptr;
        const auto consider = [&](ProviderElement* candidate) {
            if (candidate && candidate != &element && !candidate->disposed_ &&
                !candidate->disposing_ && (!next || candidate->creation_ > next->creation_)) {
                next = candidate;
            }
        };
        for (ProviderElement* dependent : element.dependents_) {
            consider(dependent);
        }
        for (ProviderListener* listener : element.listeners_) {
            if (listener && listener->active) {
                // A listener that belongs to no provider has a null owner, which consider()
                // ignores.
                consider(listener->owner);
            }
        }
        if (!next) {
            break;
        }
        disposeWithDependents(*next);
    }
    disposeElement(element);
}

void ProviderContainer::dispose() {
    if (disposed_ || disposing_) {
        return;
    }
    checkThread();
    // From here element() throws, flush() does nothing and no dispose checks are queued, so
    // callbacks cannot start new work.
    disposing_ = true;
    std::vector<std::shared_ptr<ProviderElement>> all;
    all.reserve(elements_.size());
    for (const auto& entry : elements_) {
        all.push_back(entry.second);
    }
    // Newest first is not enough alone: if A (1) is rebuilt and starts watching B (2), B comes
    // first in this list, and disposeWithDependents() still takes A before it.
    std::sort(all.begin(), all.end(),
              [](const auto& a, const auto& b) { return a->creation_ > b->creation_; });
    for (const auto& element : all) {
        disposeWithDependents(*element);
    }
    pendingNotify_.clear();
    pendingRefresh_.clear();
    pendingDisposeChecks_.clear();
    elements_.clear();
    timerContext_.reset();
    disposed_ = true;
}

void ProviderContainer::flush() {
    if (flushing_ || disposed_ || disposing_) {
        return;
    }
    flushing_ = true;
    // Keeps the depth above zero, so batches opened by callbacks only queue work, which the loop
    // below picks up.
    ++batchDepth_;
    // Each step goes back to the top, so disposal is weighed only when no notification or refresh
    // is left; a refresh may start watching an element that looked unused.
    while (!pendingNotify_.empty() || !pendingRefresh_.empty() || !pendingDisposeChecks_.empty()) {
        if (!pendingNotify_.empty()) {
            const std::vector<std::shared_ptr<ProviderElement>> due = std::move(pendingNotify_);
            pendingNotify_.clear();
            for (const auto& element : due) {
                if (element->notifyPending_ && !element->disposed_) {
                    notifyListeners(*element);
                }
            }
            continue;
        }
        if (!pendingRefresh_.empty()) {
            const std::vector<std::shared_ptr<ProviderElement>> due = std::move(pendingRefresh_);
            pendingRefresh_.clear();
            for (const auto& element : due) {
                // Things may have moved on since queuing: an earlier entry may have refreshed this
                // one, or its last listener may have gone.
                if (element->disposed_ || element->building_ || element->activeListeners_ == 0 ||
                    element->freshness_ == ProviderElement::Freshness::Clean) {
                    continue;
                }
                // flush() is called from the destructor of Batch, where an escaping exception
                // would end the program. Catching it here also lets the other elements be
                // refreshed.
                try {
                    bringUpToDate(*element);
                } catch (const std::exception& error) {
                    qWarning().noquote()
                        << "rebuilding" << describe(*element) << "failed:" << error.what();
                } catch (...) {
                    qWarning().noquote() << "rebuilding" << describe(*element) << "failed";
                }
            }
            continue;
        }
        const std::vector<std::shared_ptr<ProviderElement>> checks =
            std::move(pendingDisposeChecks_);
        pendingDisposeChecks_.clear();
        for (const auto& element : checks) {
            disposeWhenUnused(*element);
        }
    }
    --batchDepth_;
    flushing_ = false;
}

bool ProviderContainer::exists(const ProviderBase& provider) const {
    return find(provider) != nullptr;
}

int ProviderContainer::listenerCount(const ProviderBase& provider) const {
    const ProviderElement* found = find(provider);
    // Counts active listeners, so slots emptied during a notification are not included.
    return found ? found->activeListeners_ : 0;
}

int ProviderContainer::watcherCount(const ProviderBase& provider) const {
    const ProviderElement* found = find(provider);
    // Counts providers that watch this one; listeners are not part of it.
    return found ? static_cast<int>(found->dependents_.size()) : 0;
}

std::size_t ProviderContainer::providerCount() const {
    return elements_.size();
}
