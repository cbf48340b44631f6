#pragma once

#include <optional>
#include <utility>

// One field of a copyWith: a change given replaces the field, an absent one leaves it.
template <typename Field, typename Change>
void applyChange(Field& field, const std::optional<Change>& change) {
    if (change) {
        field = *change;
    }
}

template <typename Field, typename Change>
void applyChange(Field& field, std::optional<Change>&& change) {
    if (change) {
        field = std::move(*change);
    }
}

// An optional field a change may also empty: `clear` wins over a value given with it.
template <typename T, typename Change>
void applyChange(std::optional<T>& field, std::optional<Change> change, bool clear) {
    if (clear) {
        field.reset();
    } else {
        applyChange(field, std::move(change));
    }
}
