#pragma once

#include <concepts>
#include <optional>
#include <type_traits>
#include <utility>

namespace faultwick {

// One slot of a companion: absent (the column is not written) or present. For a
// nullable column T is std::optional<...>, so a slot can hold a present NULL.
template <class T> class Value {
public:
    Value() = default;
    template <class U>
    requires(!std::same_as<std::remove_cvref_t<U>, Value> && std::constructible_from<T, U&&>)
        Value(U&& value)
        : value_(std::in_place, std::forward<U>(value)) {}

    static Value absent() { return Value(); }

    bool isPresent() const { return value_.has_value(); }
    // Requires isPresent().
    const T& value() const { return *value_; }

    bool operator==(const Value&) const = default;

private:
    std::optional<T> value_;
};

} // namespace faultwick
