#pragma once

#include "framework/state/provider.h"

// Whether the main layout shows the notifications section: a reconnect then reloads the
// list as well as the count. The shell, which owns the selected section, defines it.
extern const Provider<bool> notificationsTabShownProvider;
