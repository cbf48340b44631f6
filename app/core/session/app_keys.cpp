/*
 * Defines the process-wide keys, empty until a widget attaches, and builds the route observer on
 * first use.
 */
#include "core/session/app_keys.h"

#include "core/session/app_route_observer.h"
#include "core/session/app_session_scope.h"

#include "framework/navigation/navigator.h"

GlobalKey<Navigator> navigatorKey;
GlobalKey<AppSessionScope> sessionScopeKey;

AppRouteObserver& appRouteObserver() {
    static AppRouteObserver observer;
    return observer;
}
