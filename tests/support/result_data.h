#pragma once

#include "core/types/result.h"

#include <optional>

// A copy of a Result's data, or nothing: for comparing with an expected std::optional in one
// assertion. A copy, so it may be taken of a temporary Result; read it as a value.
template <class T> std::optional<T> dataCopy(const Result<T>& result) {
    if (const T* data = result.data()) {
        return *data;
    }
    return std::nullopt;
}
