#pragma once

#include "provider_base.h"
#include "provider_subscription.h"
#include "ref.h"
#include "state_export.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class ProviderContainer;
class QObject;

// One listener of a provider. Owned by the element; freed once its
// subscription has let go of it (or with the element).
struct ProviderListener {
    std::function<void(const void*)> callback;
    // The provider that listens through Ref::listen, or null.
    ProviderElement* owner = nullptr;
    std::size_t index = 0;
    bool active = true;
    bool released = false;
};

// The state of one provider inside one container: its value (in the typed
// subclass), dependencies, listeners and lifecycle. Internal to the state
// library: application code uses providers, Ref and ProviderContainer.
class STATE_EXPORT ProviderElement : public std::enable_shared_from_this<ProviderElement> {
public:
    virtual ~ProviderElement();
    ProviderElement(const ProviderElement&) = delete;
    ProviderElement& operator=(const ProviderElement&) = delete;

    bool isDisposed() const { return disposed_; }
    const char* name() const;
    const FamilyArg* familyArg() const { return arg_.get(); }

protected:
    ProviderElement();

    // Builds the value (first build) or builds it again. Returns whether what
    // listeners see changed; the first build's answer is ignored.
    virtual bool performBuild(Ref& ref, bool firstBuild) = 0;
    // What listeners receive, as a pointer to the typed State.
    virtual const void* observedValue() const = 0;
    // Frees the value at disposal.
    virtual void destroyValue() = 0;

    // The value changed outside a build (a notifier's setState): tell
    // dependents and listeners. Does nothing while building or once disposed.
    void changedOutsideBuild();
    bool isBuilding() const { return building_; }

private:
    friend class ProviderContainer;
    friend class Ref;
    friend class KeepAliveLink;
    friend class ProviderSubscription;
    friend class NotifierBase;

    enum class Freshness : std::uint8_t { Clean, Check, Dirty };

    void releaseListener(ProviderListener* listener);
    void compactListeners();

    ProviderContainer* container_ = nullptr;
    std::shared_ptr<const ProviderCore> identity_;
    std::shared_ptr<const ProviderCore> builder_;
    std::shared_ptr<const FamilyArg> arg_;
    std::size_t hash_ = 0;
    std::uint64_t creation_ = 0;

    Freshness freshness_ = Freshness::Dirty;
    bool building_ = false;
    bool disposed_ = false;
    bool disposing_ = false;
    bool notifyPending_ = false;

    std::vector<ProviderElement*> dependencies_;
    std::vector<ProviderElement*> previousDependencies_;
    std::vector<ProviderElement*> dependents_;

    std::vector<ProviderListener*> listeners_;
    int activeListeners_ = 0;
    std::size_t holes_ = 0;
    int notifying_ = 0;
    std::uint64_t notifyRound_ = 0;

    // Belong to the current build.
    std::uint64_t build_ = 0;
    std::vector<std::function<void()>> disposeCallbacks_;
    std::vector<ProviderSubscription> subscriptions_;
    int keepAliveLinks_ = 0;
    // Set by Ref::disposeWithoutDelay: no keep-alive delay until the next build.
    bool skipKeepAliveDelay_ = false;
    QObject* lifetime_ = nullptr;

    std::uint64_t disposeTimer_ = 0; // TimeSource::TimerId; 0 when none
    Ref ref_{this};
};
