#pragma once

#include "async_value.h"

#include <utility>

// `value` in the phase `current` is in: a row change made while a reload runs (or after a
// failed one) patches the rows shown without pretending the reload finished.
template <class T> AsyncValue<T> patchedAsyncValue(const AsyncValue<T>& current, T value) {
    AsyncValue<T> next = AsyncValue<T>::data(std::move(value));
    if (current.isLoading()) {
        return next.toLoading();
    }
    if (current.hasError()) {
        return next.toError(current.error().message, current.error().exception);
    }
    return next;
}
