#pragma once

#include "framework/state/provider.h"

#include <memory>

class CallPermission;

// The device permission service in use (the desktop one); kept for the container's life.
extern const Provider<std::shared_ptr<CallPermission>> callPermissionProvider;
