/*
 * Toggles the drawer by one of two paths: directly on the drawer around the widget, or through the
 * controller read from the session's container.
 */
#include "common_widget/scaffold/toggle_app_drawer.h"

#include "common_widget/scaffold/app_zoom_drawer.h"
#include "common_widget/scaffold/zoom_drawer_controller_provider.h"
#include "core/logging/dev_log.h"
#include "core/session/session_scope_controller.h"
#include "framework/state/provider_container.h"
#include "utils/layout/zoom_drawer_controller_x.h"

void toggleAppDrawer(QWidget* context, ProviderContainer* container) {
    if (AppZoomDrawer* drawer = AppZoomDrawer::of(context)) {
        // Every status other than open leads to open().
        if (drawer->status() == DrawerStatus::open) {
            drawer->close();
        } else {
            drawer->open();
        }
        return;
    }
    // The bar lies outside the drawer's subtree: go through the shared controller.
    if (!container) {
        container = currentSessionContainer();
    }
    if (!container) {
        devLog(QStringLiteral("Drawer toggle ignored — no session container"),
               QStringLiteral("toggleAppDrawer"));
        return;
    }
    // Holding a shared pointer keeps the controller alive until the toggle returns, even if the
    // container lets go of it meanwhile.
    const std::shared_ptr<ZoomDrawerController> controller =
        container->read(zoomDrawerControllerProvider);
    ZoomDrawerControllerX::safeToggle(*controller);
}
