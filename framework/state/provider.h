#pragma once

#include "provider_base.h"
#include "provider_element.h"
#include "provider_override.h"
#include "ref.h"

#include <concepts>
#include <functional>
#include <optional>

template <class T> class ProviderValueCore;

// Holds the value of a Provider<T> in a container.
template <class T> class ProviderValueElement final : public ProviderElement {
public:
    explicit ProviderValueElement(const ProviderValueCore<T>& core) : core_(core) {}

    const T& value() const { return *value_; }

private:
    bool performBuild(Ref& ref, bool) override {
        T next = core_.build(ref, familyArg());
        if constexpr (std::equality_comparable<T>) {
            if (value_ && *value_ == next) {
                return false;
            }
        }
        value_.emplace(std::move(next));
        return true;
    }
    const void* observedValue() const override { return &*value_; }
    void destroyValue() override { value_.reset(); }

    const ProviderValueCore<T>& core_;
    std::optional<T> value_;
};

template <class T> class ProviderValueCore final : public ProviderCore {
public:
    using Builder = std::function<T(Ref&, const FamilyArg*)>;
    ProviderValueCore(Builder build, ProviderOptions options)
        : ProviderCore(options), build(std::move(build)) {}

    std::shared_ptr<ProviderElement> createElement() const override {
        return std::make_shared<ProviderValueElement<T>>(*this);
    }

    const Builder build;
};

// A provider of a plain value, computed by a builder:
//
//   inline const Provider<QString> greetingProvider([](Ref& ref) {
//       return QStringLiteral("Hello %1").arg(ref.watch(userNameProvider));
//   });
//   inline const Provider<std::shared_ptr<MessageRepository>> messageRepositoryProvider(
//       [](Ref& ref) { return std::make_shared<MessageRepositoryImpl>(ref.watch(apiProvider)); },
//       {.name = "messageRepository"});
//
// Reading gives `const T&`; listeners receive `const T&`. The value is rebuilt
// when a watched provider changes or on invalidate(); a rebuild that yields an
// equal value (T with operator==) is not reported.
template <class T> class Provider : public ProviderBase {
public:
    using State = T;
    using Builder = std::function<T(Ref&)>;

    explicit Provider(Builder build, ProviderOptions options = {})
        : ProviderBase(
              std::make_shared<ProviderValueCore<T>>(
                  [build = std::move(build)](Ref& ref, const FamilyArg*) { return build(ref); },
                  options),
              nullptr) {}

    [[nodiscard]] ProviderOverride overrideWithValue(T value) const {
        return overrideWith([value = std::move(value)](Ref&) { return value; });
    }
    [[nodiscard]] ProviderOverride overrideWith(Builder build) const {
        return ProviderOverride(
            core(), familyArg(),
            std::make_shared<ProviderValueCore<T>>(
                [build = std::move(build)](Ref& ref, const FamilyArg*) { return build(ref); },
                core()->options));
    }

    static const T& valueOf(ProviderElement& element) {
        return static_cast<ProviderValueElement<T>&>(element).value();
    }

private:
    template <class, class> friend class ProviderFamily;
    Provider(std::shared_ptr<const ProviderCore> core, std::shared_ptr<const FamilyArg> arg)
        : ProviderBase(std::move(core), std::move(arg)) {}
};
