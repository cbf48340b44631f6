/*
 * Wraps a child widget and keeps one subscription to the app's route observer, tied to the page or
 * side sheet that holds the widget. Show and reparent events look the route up again, and the
 * observer reports back through didPopNext().
 */
#include "common_widget/scaffold/route_reveal_listener.h"

#include "common_widget/scaffold/right_side_sheet_route.h"
#include "core/session/app_keys.h"
#include "framework/navigation/page_route.h"

#include <QEvent>
#include <QVBoxLayout>

// A null child becomes an empty widget, so the layout has something to hold.
RouteRevealListener::RouteRevealListener(QWidget* child, std::function<void()> onReveal,
                                         QWidget* parent)
    : QWidget(parent), child_(child ? child : new QWidget), onReveal_(std::move(onReveal)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(child_);
}

RouteRevealListener::~RouteRevealListener() {
    appRouteObserver().unsubscribe(this);
}

bool RouteRevealListener::event(QEvent* event) {
    if (event->type() == QEvent::Show || event->type() == QEvent::ParentChange) {
        // The route joins its navigator's stack right after its page is shown.
        resubscribe();
        // Qt drops the queued call if this widget is destroyed first.
        QMetaObject::invokeMethod(this, &RouteRevealListener::resubscribe, Qt::QueuedConnection);
    }
    return QWidget::event(event);
}

void RouteRevealListener::resubscribe() {
    Route* route = Route::of(this);
    // Pages and side sheets only: dialogs and menus do not count as a page.
    if (route && !qobject_cast<PageRoute*>(route) && !qobject_cast<RightSideSheetRoute*>(route)) {
        route = nullptr;
    }
    // When the queued call finds the same route as the direct one, it stops here instead of
    // subscribing twice.
    if (route == route_) {
        return;
    }
    appRouteObserver().unsubscribe(this);
    route_ = route;
    if (route_) {
        appRouteObserver().subscribe(this, route_);
    }
}

void RouteRevealListener::didPopNext() {
    if (onReveal_) {
        onReveal_();
    }
}
