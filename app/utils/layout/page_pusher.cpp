/*
 * Shows a widget as a page by wrapping it in a PageRoute, which is pushed, put in place of the
 * current route, or left alone on the stack. The page is either handed to a route or deleted, so
 * the caller must not delete it.
 */
#include "utils/layout/page_pusher.h"

#include "core/logging/dev_log.h"

#include "framework/navigation/navigator.h"
#include "framework/navigation/page_route.h"
#include "framework/navigation/route.h"

#include <QList>
#include <QPointer>

namespace {

// The home route can only be replaced, never popped: it becomes the page,
// then everything above it goes.
void pushAlone(Navigator* navigator, QWidget* page) {
    // The routes above home are noted before the stack changes, since the removals below alter the
    // navigator's own list. QPointer turns null if a route is destroyed meanwhile.
    const QList<QPointer<Route>> above = [navigator] {
        QList<QPointer<Route>> routes;
        for (Route* route : navigator->routes().mid(1)) {
            routes.append(route);
        }
        return routes;
    }();
    if (navigator->routes().isEmpty()) {
        navigator->push(new PageRoute(page));
        return;
    }
    navigator->replaceRoute(navigator->routes().first(), new PageRoute(page));
    // Removal runs from the top of the stack downwards.
    for (auto it = above.crbegin(); it != above.crend(); ++it) {
        if (*it) {
            navigator->removeRoute(*it);
        }
    }
}

} // namespace

void pagePusher(QWidget* context, QWidget* page, const PagePusherOptions& options) {
    Navigator* navigator = Navigator::of(context);
    if (!navigator || !page) {
        devLog(QStringLiteral("no navigator above the context — page not shown"),
               QStringLiteral("pagePusher"));
        delete page;
        return;
    }
    if (options.removeBackStacks) {
        // With pushAndReplace too the page is already alone: nothing left to replace.
        pushAlone(navigator, page);
    } else if (options.pushAndReplace) {
        navigator->pushReplacement(new PageRoute(page));
    } else {
        navigator->push(new PageRoute(page));
    }
    if (options.callback) {
        options.callback();
    }
}

bool isPushedRoute(const QWidget* context) {
    Route* route = Route::of(context);
    if (!route || !route->navigator()) {
        return false;
    }
    // Greater than 0 rules out both the first route and the -1 of a route no longer listed.
    return route->navigator()->routes().indexOf(route) > 0;
}
