#pragma once

#include "state_export.h"

#include <stdexcept>

// Thrown when a Ref of a disposed provider, or a disposed container, is used.
// A coroutine that outlives its provider (an async build still running when the
// provider goes away) stops at its next use of the Ref with this error.
class STATE_EXPORT ProviderDisposedError : public std::logic_error {
public:
    explicit ProviderDisposedError(const char* what);
};
