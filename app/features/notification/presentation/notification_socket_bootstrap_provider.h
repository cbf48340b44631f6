#pragma once

#include "framework/state/async_value.h"
#include "framework/state/provider.h"

#include <variant>

// Binds the notification events of the user's channel and reloads the list after a
// reconnect. The notifications feature is not in the app yet: nothing is bound, and the
// value is never an error.
extern const Provider<AsyncValue<std::monostate>> notificationSocketBootstrapProvider;
