/*
 * Keeps a set of listeners per route and tells them when their route is pushed, popped, covered or
 * revealed.
 */
#include "core/session/app_route_observer.h"

void AppRouteObserver::subscribe(RouteAware* aware, Route* route) {
    auto& set = listeners_[route];
    // Subscribing twice to the same route has no effect, so didPush is not repeated.
    if (!set.contains(aware)) {
        set.insert(aware);
        aware->didPush();
    }
}

void AppRouteObserver::unsubscribe(RouteAware* aware) {
    // One listener may be subscribed to several routes, so the loop visits them all and drops
    // those left without listeners.
    for (auto it = listeners_.begin(); it != listeners_.end();) {
        it->remove(aware);
        it = it->isEmpty() ? listeners_.erase(it) : std::next(it);
    }
}

void AppRouteObserver::didPush(Route* route, Route* previous) {
    Q_UNUSED(route);
    // Copies: a listener may unsubscribe while it is told.
    const auto covered = listeners_.value(previous);
    for (RouteAware* aware : covered) {
        aware->didPushNext();
    }
}

void AppRouteObserver::didPop(Route* route, Route* previous) {
    const auto popped = listeners_.value(route);
    for (RouteAware* aware : popped) {
        aware->didPop();
    }
    listeners_.remove(route);
    const auto revealed = listeners_.value(previous);
    for (RouteAware* aware : revealed) {
        aware->didPopNext();
    }
}
