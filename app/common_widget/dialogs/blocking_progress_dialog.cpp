/*
 * Shows a spinner route on the outermost navigator and later removes exactly that route. The
 * caller keeps the returned route and hands it back to close it.
 */
#include "common_widget/dialogs/blocking_progress_dialog.h"

#include "common_widget/app_loading_indicator.h"
#include "core/session/app_keys.h"

#include "framework/navigation/dialog_route.h"
#include "framework/navigation/navigator.h"

namespace {

// Climbs from each navigator's parent to the next one out, so the last found is the outermost. A
// null context, or one outside any navigator, falls back to navigatorKey.
Navigator* rootNavigatorOf(const QWidget* context) {
    Navigator* root = nullptr;
    for (Navigator* n = context ? Navigator::of(context) : nullptr; n;
         n = Navigator::of(n->parentWidget())) {
        root = n;
    }
    return root ? root : navigatorKey.currentState();
}

} // namespace

Route* showBlockingProgressDialog(QWidget* context) {
    Navigator* navigator = rootNavigatorOf(context);
    if (!navigator) {
        return nullptr;
    }
    QWidget* spinner = AppLoadingIndicator::centered();
    spinner->setObjectName(QStringLiteral("blockingProgress"));
    spinner->setFixedSize(80, 80);
    auto* route = new DialogRoute(spinner, QStringLiteral("blocking_progress"));
    route->setDismissible(false);
    navigator->push(route);
    return route;
}

// A null result from the show call is accepted here.
void closeBlockingProgressDialog(Route* route) {
    if (route && route->isActive() && route->navigator()) {
        route->navigator()->removeRoute(route);
    }
}
