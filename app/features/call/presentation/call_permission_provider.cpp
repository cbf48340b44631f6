/*
 * Creates the desktop permission service and hands it out as the abstract CallPermission type.
 */
#include "features/call/presentation/call_permission_provider.h"

#include "features/call/data/desktop_call_permission.h"

const Provider<std::shared_ptr<CallPermission>> callPermissionProvider(
    [](Ref&) -> std::shared_ptr<CallPermission> {
        return std::make_shared<DesktopCallPermission>();
    },
    {.name = "callPermission"});
