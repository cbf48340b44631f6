/*
 * Detaches a dying observer from its navigators; the notifications do nothing unless overridden.
 */
#include "framework/navigation/route_observer.h"

#include "framework/navigation/navigator.h"

RouteObserver::~RouteObserver() {
    // Navigator is a friend and can edit navigators_ during the loop, so a copy is walked.
    const QList<Navigator*> navigators = navigators_;
    for (Navigator* navigator : navigators) {
        navigator->removeObserver(this);
    }
}

void RouteObserver::didPush(Route*, Route*) {
}

void RouteObserver::didPop(Route*, Route*) {
}

void RouteObserver::didReplace(Route*, Route*) {
}

void RouteObserver::didRemove(Route*, Route*) {
}
