/*
 * Puts a pop guard on the route that holds the editor, so that a pop is refused and becomes a
 * close request while the editor lives. The event filter on the host calls attach() when the host
 * is shown or reparented, and attach() moves the pop guard from the old route to the new one.
 */
#include "shared/composer_close/composer_route_guard.h"

#include "shared/composer_close/composer_close_mixin.h"

#include "framework/navigation/route.h"

#include <QEvent>
#include <QWidget>

Route* ComposerRouteGuard::route() const {
    return route_;
}

ComposerRouteGuard* ComposerRouteGuard::install(ComposerCloseMixin& guard) {
    QWidget* host = guard.host();
    if (!host) {
        return nullptr;
    }
    return new ComposerRouteGuard(guard, host);
}

ComposerRouteGuard::ComposerRouteGuard(ComposerCloseMixin& guard, QWidget* host)
    : QObject(host), guard_(guard), host_(host) {
    host->installEventFilter(this);
    attach();
}

bool ComposerRouteGuard::eventFilter(QObject* watched, QEvent* event) {
    if (watched == host_ &&
        (event->type() == QEvent::Show || event->type() == QEvent::ParentChange)) {
        attach();
        // A route places its view before it joins the navigator's stack.
        QMetaObject::invokeMethod(this, &ComposerRouteGuard::attach, Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}

void ComposerRouteGuard::attach() {
    Route* route = host_ ? Route::of(host_) : nullptr;
    // A host that is on no route for the moment keeps the earlier route and its guard.
    if (!route || route == route_) {
        return;
    }
    // The route left behind must pop freely again.
    if (route_) {
        route_->setPopGuard(nullptr);
    }
    route_ = route;
    // Once the editor is gone the route may pop again: nothing is left to lose.
    route->setPopGuard([life = std::weak_ptr<ComposerCloseMixin::Life>(guard_.life_),
                        close = guard_.closeAction()] {
        const auto held = life.lock();
        if (!held || !held->mounted()) {
            return true;
        }
        close();
        return false;
    });
}
