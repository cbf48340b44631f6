#pragma once

#include <QList>

class Navigator;
class Route;

// Told about every change of a Navigator's stack, after the change. `previous`
// is the route that is now below (didPush, didRemove) or now on top (didPop);
// null when there is none.
class RouteObserver {
public:
    RouteObserver() = default;
    RouteObserver(const RouteObserver&) = delete;
    RouteObserver& operator=(const RouteObserver&) = delete;
    // Unregisters from every navigator it observes.
    virtual ~RouteObserver();

    virtual void didPush(Route* route, Route* previous);
    virtual void didPop(Route* route, Route* previous);
    virtual void didReplace(Route* route, Route* old);
    virtual void didRemove(Route* route, Route* previous);

private:
    friend class Navigator;
    QList<Navigator*> navigators_;
};
