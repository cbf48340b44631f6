#pragma once

#include "framework/navigation/route_observer.h"

#include <QHash>
#include <QSet>

class Route;

// A screen that wants to know when its page is covered or revealed again.
class RouteAware {
public:
    virtual ~RouteAware() = default;
    virtual void didPush() {}
    virtual void didPop() {}
    virtual void didPushNext() {}
    virtual void didPopNext() {}
};

// The app-wide route observer screens subscribe to.
class AppRouteObserver : public RouteObserver {
public:
    void subscribe(RouteAware* aware, Route* route);
    void unsubscribe(RouteAware* aware);

    void didPush(Route* route, Route* previous) override;
    void didPop(Route* route, Route* previous) override;

private:
    QHash<Route*, QSet<RouteAware*>> listeners_;
};
