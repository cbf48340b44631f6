/*
 * Toggles the drawer bound to a controller and logs the attempts that start no movement.
 */
#include "utils/layout/zoom_drawer_controller_x.h"

#include "core/logging/dev_log.h"
#include "utils/layout/zoom_drawer_controller.h"

bool ZoomDrawerControllerX::safeToggle(ZoomDrawerController& controller) {
    DrawerState* state = controller.state();
    // Only a fully open drawer is closed; one that is opening or closing is asked to open. The
    // status is read before the move because the log reports it.
    const bool wasOpen = state && state->status() == DrawerStatus::open;
    const bool moved = wasOpen ? controller.close() : controller.open();
    if (moved) {
        return true;
    }
    const QString type = state ? state->typeName() : QStringLiteral("null");
    devLog(QStringLiteral("Drawer toggle swallowed — controller bound to an unmounted or "
                          "unattached ") +
               type + QStringLiteral(" (wasOpen=") +
               (wasOpen ? QStringLiteral("true") : QStringLiteral("false")) +
               QStringLiteral("). Prefer toggleAppDrawer."),
           QStringLiteral("ZoomDrawerControllerX"));
    return false;
}
