#pragma once

#include "notifier_base.h"
#include "provider_element.h"
#include "ref.h"

#include <QtGlobal>

#include <concepts>
#include <memory>
#include <optional>

template <class N> class NotifierProviderCore;
template <class N> class NotifierProviderElement;

// A notifier owns one immutable state record and changes it with setState():
//
//   class CounterNotifier : public Notifier<int> {
//   public:
//       void increment() { setState(state() + 1); }
//   protected:
//       int build(Ref& ref) override { return ref.watch(startProvider); }
//   };
//   inline const NotifierProvider<CounterNotifier> counterProvider;
//
// The container creates the notifier on first use and calls build() for the
// initial state. When a watched provider changes (or on invalidate) it runs
// the previous build's onDispose callbacks and calls build() again on the
// same object; the result replaces the state. setState() tells listeners and
// dependents synchronously, unless State has operator== and the new state
// equals the current one.
template <class State> class Notifier : public NotifierBase {
public:
    using StateType = State;
    template <class N> using ProviderElementType = NotifierProviderElement<N>;

    // Valid once build() has returned.
    const State& state() const {
        Q_ASSERT(state_.has_value());
        return *state_;
    }

protected:
    virtual State build(Ref& ref) = 0;

    void setState(State next) {
        if (replaceState(std::move(next))) {
            notifyStateChanged();
        }
    }

private:
    template <class> friend class NotifierProviderElement;

    bool replaceState(State next) {
        if constexpr (std::equality_comparable<State>) {
            if (state_ && *state_ == next) {
                return false;
            }
        }
        state_.emplace(std::move(next));
        return true;
    }

    std::optional<State> state_;
};

// Holds a Notifier in a container.
template <class N> class NotifierProviderElement final : public ProviderElement {
public:
    using State = typename N::StateType;

    explicit NotifierProviderElement(const NotifierProviderCore<N>& core) : core_(core) {}

    N& notifier() const { return *notifier_; }

private:
    bool performBuild(Ref& ref, bool) override {
        if (!notifier_) {
            notifier_ = core_.create(familyArg());
            static_cast<NotifierBase&>(*notifier_).element_ = this;
        }
        Notifier<State>& notifier = *notifier_;
        return notifier.replaceState(notifier.build(ref));
    }
    const void* observedValue() const override { return &notifier_->state(); }
    void destroyValue() override {
        if (notifier_) {
            static_cast<NotifierBase&>(*notifier_).endLifetime();
        }
        notifier_.reset();
    }

    const NotifierProviderCore<N>& core_;
    std::unique_ptr<N> notifier_;
};
