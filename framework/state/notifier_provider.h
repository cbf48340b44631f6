#pragma once

#include "provider_base.h"
#include "provider_element.h"
#include "provider_override.h"

#include <concepts>
#include <functional>
#include <memory>

template <class N> class NotifierProviderCore final : public ProviderCore {
public:
    using Factory = std::function<std::unique_ptr<N>(const FamilyArg*)>;
    NotifierProviderCore(Factory create, ProviderOptions options)
        : ProviderCore(options), create(std::move(create)) {}

    std::shared_ptr<ProviderElement> createElement() const override {
        return std::make_shared<typename N::template ProviderElementType<N>>(*this);
    }

    const Factory create;
};

// A provider whose value is a notifier object N (a Notifier<State> or an
// AsyncNotifier<State> subclass):
//
//   inline const NotifierProvider<CounterNotifier> counterProvider;  // N()
//   inline const NotifierProvider<SessionNotifier> sessionProvider(
//       [] { return std::make_unique<SessionNotifier>(); }, {.name = "session"});
//
// Reading (read / watch) gives the notifier, N&; call its methods and state().
// Listeners receive the state (N::StateType: State, or AsyncValue<State> for an
// async notifier) each time it changes. A watching provider is rebuilt when
// the state changes.
template <class N> class NotifierProvider : public ProviderBase {
public:
    using State = typename N::StateType;
    using Factory = std::function<std::unique_ptr<N>()>;

    explicit NotifierProvider(ProviderOptions options = {}) requires std::default_initializable<N>
        : NotifierProvider([] { return std::make_unique<N>(); }, options) {}
    explicit NotifierProvider(Factory factory, ProviderOptions options = {})
        : ProviderBase(makeCore(std::move(factory), options), nullptr) {}

    // The factory may return a subclass of N (a fake for tests).
    [[nodiscard]] ProviderOverride overrideWith(Factory factory) const {
        return ProviderOverride(core(), familyArg(), makeCore(std::move(factory), core()->options));
    }

    static N& valueOf(ProviderElement& element) {
        return static_cast<typename N::template ProviderElementType<N>&>(element).notifier();
    }

private:
    template <class, class> friend class NotifierProviderFamily;
    NotifierProvider(std::shared_ptr<const ProviderCore> core, std::shared_ptr<const FamilyArg> arg)
        : ProviderBase(std::move(core), std::move(arg)) {}

    static std::shared_ptr<const ProviderCore> makeCore(Factory factory, ProviderOptions options) {
        return std::make_shared<NotifierProviderCore<N>>(
            [factory = std::move(factory)](const FamilyArg*) { return factory(); }, options);
    }
};

// A family of NotifierProvider<N> keyed by an argument. By default each member's
// notifier is made as N(arg):
//
//   inline const NotifierProviderFamily<ChatNotifier, QString> chatProvider;
//   container.read(chatProvider(slug)).sendMessage(text);
template <class N, class Arg> class NotifierProviderFamily : public ProviderFamilyBase {
public:
    using Factory = std::function<std::unique_ptr<N>(const Arg&)>;

    explicit NotifierProviderFamily(
        ProviderOptions options = {}) requires std::constructible_from<N, const Arg&>
        : NotifierProviderFamily([](const Arg& arg) { return std::make_unique<N>(arg); }, options) {
    }
    explicit NotifierProviderFamily(Factory factory, ProviderOptions options = {})
        : ProviderFamilyBase(makeCore(std::move(factory), options)) {}

    NotifierProvider<N> operator()(Arg arg) const {
        return NotifierProvider<N>(core(),
                                   std::make_shared<const FamilyArgOf<Arg>>(std::move(arg)));
    }

    [[nodiscard]] ProviderOverride overrideWith(Factory factory) const {
        return ProviderOverride(core(), nullptr, makeCore(std::move(factory), core()->options));
    }

private:
    static std::shared_ptr<const ProviderCore> makeCore(Factory factory, ProviderOptions options) {
        return std::make_shared<NotifierProviderCore<N>>(
            [factory = std::move(factory)](const FamilyArg* arg) {
                return factory(static_cast<const FamilyArgOf<Arg>*>(arg)->value);
            },
            options);
    }
};
