#pragma once

#include "provider.h"

// A family of Provider<T> keyed by an argument; each distinct key (by
// operator== and qHash or std::hash) has its own value in a container:
//
//   inline const ProviderFamily<QString, int> labelProvider(
//       [](Ref& ref, const int& id) { return QString::number(id); });
//   container.read(labelProvider(7));
template <class T, class Arg> class ProviderFamily : public ProviderFamilyBase {
public:
    using Builder = std::function<T(Ref&, const Arg&)>;

    explicit ProviderFamily(Builder build, ProviderOptions options = {})
        : ProviderFamilyBase(makeCore(std::move(build), options)) {}

    Provider<T> operator()(Arg arg) const {
        return Provider<T>(core(), std::make_shared<const FamilyArgOf<Arg>>(std::move(arg)));
    }

    // Replaces the builder of every member (one key: family(key).overrideWith...).
    [[nodiscard]] ProviderOverride overrideWith(Builder build) const {
        return ProviderOverride(core(), nullptr, makeCore(std::move(build), core()->options));
    }

private:
    static std::shared_ptr<const ProviderCore> makeCore(Builder build, ProviderOptions options) {
        return std::make_shared<ProviderValueCore<T>>(
            [build = std::move(build)](Ref& ref, const FamilyArg* arg) {
                return build(ref, static_cast<const FamilyArgOf<Arg>*>(arg)->value);
            },
            options);
    }
};
