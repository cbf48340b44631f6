#pragma once

#include "core/session/global_key.h"

class AppRouteObserver;
class AppSessionScope;
class Navigator;

// Process-wide keys: code outside the screens reaches the navigator, the
// session scope and the route observer through them.
extern GlobalKey<Navigator> navigatorKey;
extern GlobalKey<AppSessionScope> sessionScopeKey;
AppRouteObserver& appRouteObserver();
