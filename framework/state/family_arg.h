#pragma once

#include "state_export.h"

#include <QHashFunctions>

#include <concepts>
#include <cstddef>
#include <functional>
#include <utility>

// Hash of a family key: qHash(key, seed) when there is one (QString, integers,
// structs with a qHash overload), std::hash otherwise.
template <class Arg> std::size_t familyKeyHash(const Arg& arg) {
    if constexpr (requires {
                      { qHash(arg, std::size_t{0}) } -> std::convertible_to<std::size_t>;
                  }) {
        return qHash(arg, std::size_t{0});
    } else {
        return std::hash<Arg>{}(arg);
    }
}

// The key of one member of a provider family, type-erased so that the
// container can hold members of every family in one table.
class STATE_EXPORT FamilyArg {
public:
    virtual ~FamilyArg();
    FamilyArg(const FamilyArg&) = delete;
    FamilyArg& operator=(const FamilyArg&) = delete;

    std::size_t hash() const { return hash_; }
    // `other` belongs to the same family, so it has the same dynamic type.
    virtual bool equals(const FamilyArg& other) const = 0;

protected:
    explicit FamilyArg(std::size_t hash) : hash_(hash) {}

private:
    std::size_t hash_;
};

template <class Arg> class FamilyArgOf final : public FamilyArg {
public:
    explicit FamilyArgOf(Arg arg) : FamilyArg(familyKeyHash(arg)), value(std::move(arg)) {}
    bool equals(const FamilyArg& other) const override {
        return value == static_cast<const FamilyArgOf&>(other).value;
    }

    const Arg value;
};
