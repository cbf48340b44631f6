#include "framework/navigation/navigator.h"

#include "framework/navigation/modal_route.h"
#include "framework/navigation/overlay.h"
#include "framework/navigation/page_route.h"
#include "framework/navigation/route.h"
#include "framework/navigation/route_observer.h"

#include <QCoroTask>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QStyleHints>
#include <QTimer>

namespace {

bool gAnimationsEnabled = true;

bool contains(const QWidget* outer, const QWidget* widget) {
    return outer && widget && (outer == widget || outer->isAncestorOf(widget));
}

// Stands over a route that slides away for one double-click interval. A sheet closed by the
// first click of a double click (or by the answer that click asked for) would otherwise hand
// the second click to whatever lay under it, such as a card's Archive button.
class LeavingShield : public QWidget {
public:
    explicit LeavingShield(QWidget* view) : QWidget(view->parentWidget()) {
        setAttribute(Qt::WA_NoSystemBackground);
        setGeometry(view->geometry());
        raise();
        show();
        QTimer::singleShot(QGuiApplication::styleHints()->mouseDoubleClickInterval(), this,
                           &QObject::deleteLater);
        connect(view, &QObject::destroyed, this, &QObject::deleteLater);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent* event) override { event->accept(); }
    void mouseDoubleClickEvent(QMouseEvent* event) override { event->accept(); }
};

} // namespace

Navigator::Navigator(QWidget* parent) : QWidget(parent) {
    stage_ = new QWidget(this);
    overlay_ = new Overlay(this);
    stage_->setGeometry(rect());
    overlay_->setGeometry(rect());
}

Navigator::~Navigator() {
    destroying_ = true;
    for (RouteObserver* observer : std::as_const(observers_)) {
        observer->navigators_.removeAll(this);
    }
    observers_.clear();

    QList<QPointer<Route>> routes;
    for (auto it = routes_.crbegin(); it != routes_.crend(); ++it) {
        routes.append(*it);
    }
    for (Route* route : std::as_const(leaving_)) {
        routes.append(route);
    }
    routes_.clear();
    leaving_.clear();
    for (const QPointer<Route>& route : std::as_const(routes)) {
        if (route) {
            route->active_ = false;
            route->complete({});
        }
    }
    for (const QPointer<Route>& route : std::as_const(routes)) {
        delete route.data();
    }
    // Routes that left and wait for their deferred delete are children: QObject deletes them
    // once this class is gone, so they must not reach back into it.
    for (Route* route : findChildren<Route*>(Qt::FindDirectChildrenOnly)) {
        route->navigator_ = nullptr;
    }
}

Navigator* Navigator::of(const QWidget* widget) {
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (auto* navigator = qobject_cast<const Navigator*>(w)) {
            return const_cast<Navigator*>(navigator);
        }
    }
    return nullptr;
}

void Navigator::setAnimationsEnabled(bool enabled) {
    gAnimationsEnabled = enabled;
}

bool Navigator::animationsEnabled() {
    return gAnimationsEnabled;
}

PageRoute* Navigator::setHome(QWidget* page, const QString& name) {
    auto* home = new PageRoute(page, name);
    if (routes_.isEmpty()) {
        push(home);
    } else {
        replaceRoute(routes_.first(), home);
    }
    return home;
}

bool Navigator::accepts(Route* route) {
    if (!route) {
        return false;
    }
    if (route->navigator_) {
        qWarning("Navigator: a route can be pushed only once");
        return false;
    }
    if (destroying_) {
        // Owned from here on, so it is deleted (with a null result) with us.
        route->setParent(this);
        return false;
    }
    return true;
}

void Navigator::install(Route* route) {
    route->attach(this, stage_);
    route->active_ = true;
    // Above routes still running their exit transition.
    route->view_->raise();
}

Route* Navigator::push(Route* route) {
    if (!accepts(route)) {
        return route;
    }
    Route* previous = currentRoute();
    if (previous) {
        saveFocus(previous);
    }
    install(route);
    routes_.append(route);

    QPointer<Navigator> self(this);
    QPointer<Route> pushed(route);
    auto entered = [self, pushed] {
        if (self && pushed) {
            pushed->entered_ = true;
            self->updateVisibility();
        }
    };
    if (previous) {
        route->runTransition(1, entered);
    } else {
        // The home route appears without a transition.
        route->setProgress(1);
        entered();
    }
    updateVisibility();
    focusInto(route);
    notify([&](RouteObserver* observer) { observer->didPush(route, previous); });
    return route;
}

Route* Navigator::pushReplacement(Route* route, const QVariant& result) {
    Route* old = currentRoute();
    if (!old) {
        return push(route);
    }
    if (!accepts(route)) {
        return route;
    }
    install(route);
    routes_.last() = route;
    old->active_ = false;
    leaving_.append(old);
    if (old->view_) {
        old->view_->setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    // The old route stays visible under the new one until it has arrived.
    QPointer<Navigator> self(this);
    QPointer<Route> pushed(route);
    QPointer<Route> replaced(old);
    route->runTransition(1, [self, pushed, replaced] {
        if (!self) {
            return;
        }
        if (pushed) {
            pushed->entered_ = true;
        }
        self->dispose(replaced);
        self->updateVisibility();
    });
    updateVisibility();
    focusInto(route);
    notify([&](RouteObserver* observer) { observer->didReplace(route, old); });
    if (replaced) {
        replaced->complete(result);
    }
    return route;
}

void Navigator::replaceRoute(Route* old, Route* replacement, const QVariant& result) {
    const int index = routes_.indexOf(old);
    if (index < 0 || !accepts(replacement)) {
        return;
    }
    const bool wasCurrent = old == currentRoute();
    install(replacement);
    if (old->view_) {
        replacement->view_->stackUnder(old->view_);
    }
    routes_[index] = replacement;
    replacement->setProgress(1);
    replacement->entered_ = true;
    old->active_ = false;
    leaving_.append(old);
    dispose(old);
    updateVisibility();
    if (wasCurrent) {
        focusInto(replacement);
    }
    notify([&](RouteObserver* observer) { observer->didReplace(replacement, old); });
    old->complete(result);
}

bool Navigator::pop(const QVariant& result) {
    if (!alive() || !canPop()) {
        return false;
    }
    popRoute(currentRoute(), result, true);
    return true;
}

void Navigator::popRoute(Route* route, const QVariant& result, bool animate) {
    routes_.removeLast();
    route->active_ = false;
    leaving_.append(route);
    if (route->view_) {
        route->view_->setAttribute(Qt::WA_TransparentForMouseEvents);
        if (animate && animationsEnabled() && route->view_->isVisible() &&
            route->view_->parentWidget()) {
            new LeavingShield(route->view_);
        }
    }
    Route* current = currentRoute();
    updateVisibility();
    restoreFocus(current);
    notify([&](RouteObserver* observer) { observer->didPop(route, current); });

    QPointer<Navigator> self(this);
    QPointer<Route> popped(route);
    auto gone = [self, popped] {
        if (self && popped) {
            self->dispose(popped);
        }
    };
    if (animate) {
        route->runTransition(0, gone);
    } else {
        gone();
    }
    // dispose() only schedules the deletion, so the route is still here.
    route->complete(result);
}

QCoro::Task<bool> Navigator::maybePop(QVariant result) {
    if (!canPop()) {
        co_return false;
    }
    co_return co_await maybePopRoute(currentRoute(), std::move(result));
}

void Navigator::popUntilFirst() {
    // Only the top route shows an exit transition; the others are under it.
    bool animate = true;
    while (alive() && canPop()) {
        popRoute(currentRoute(), {}, animate);
        animate = false;
    }
}

QCoro::Task<bool> Navigator::maybePopUntilFirst() {
    QPointer<Navigator> self(this);
    while (self && self->alive() && self->canPop()) {
        // Named first: GCC 12 mishandles a co_await of a temporary task in a condition.
        QCoro::Task<bool> popping = self->maybePopRoute(self->currentRoute(), {});
        if (!co_await popping) {
            co_return false;
        }
    }
    co_return true;
}

QCoro::Task<bool> Navigator::maybeCloseAll() {
    QPointer<Navigator> self(this);
    // Named first: GCC 12 mishandles a co_await of a temporary task in a condition.
    QCoro::Task<bool> popping = maybePopUntilFirst();
    if (!co_await popping) {
        co_return false;
    }
    if (!self || !self->alive() || self->routes_.isEmpty()) {
        co_return true;
    }
    co_return co_await askGuard(self->routes_.first());
}

bool Navigator::removeRoute(Route* route, const QVariant& result) {
    const int index = routes_.indexOf(route);
    if (!alive() || index <= 0) {
        return false;
    }
    if (route == currentRoute()) {
        popRoute(route, result, true);
        return true;
    }
    Route* previous = routes_.at(index - 1);
    routes_.removeAt(index);
    route->active_ = false;
    leaving_.append(route);
    dispose(route);
    updateVisibility();
    notify([&](RouteObserver* observer) { observer->didRemove(route, previous); });
    route->complete(result);
    return true;
}

QCoro::Task<bool> Navigator::askGuard(Route* route) {
    if (route->guardRunning_) {
        // A second Escape or click while a confirm dialog is up changes nothing.
        co_return false;
    }
    QPointer<Route> asked(route);
    route->guardRunning_ = true;
    const bool allowed = co_await route->willPop();
    if (!asked) {
        co_return false;
    }
    asked->guardRunning_ = false;
    co_return allowed;
}

QCoro::Task<bool> Navigator::maybePopRoute(Route* route, QVariant result) {
    if (!alive() || !route || routes_.indexOf(route) <= 0) {
        co_return false;
    }
    QPointer<Navigator> self(this);
    QPointer<Route> target(route);
    const bool allowed = co_await askGuard(route);
    // The guard may have run for a while: the route may be gone or no longer on top.
    if (!allowed || !self || !target) {
        co_return false;
    }
    co_return self->removeRoute(target, result);
}

void Navigator::dispose(Route* route) {
    if (!route || leaving_.removeAll(route) == 0) {
        return;
    }
    // What waited for its transition (e.g. disposing a route it replaced) happens now.
    route->stopTransition();
    if (route->view_) {
        route->view_->hide();
    }
    route->deleteLater();
}

void Navigator::updateVisibility() {
    bool covered = false;
    for (auto it = routes_.crbegin(); it != routes_.crend(); ++it) {
        Route* route = *it;
        if (route->view_) {
            route->view_->setVisible(!covered);
        }
        // A page covers the routes below only once it has fully arrived.
        covered = covered || (!route->isModal() && route->entered_);
    }
}

void Navigator::saveFocus(Route* route) {
    QWidget* focus = window()->focusWidget();
    if (contains(route->view_, focus)) {
        route->savedFocus_ = focus;
    }
}

void Navigator::restoreFocus(Route* route) {
    if (!route || !route->view_) {
        return;
    }
    QWidget* saved = route->savedFocus_;
    if (contains(route->view_, saved) && saved->isEnabled() && saved->isVisibleTo(route->view_)) {
        saved->setFocus(Qt::OtherFocusReason);
    } else {
        focusInto(route);
    }
}

void Navigator::focusInto(Route* route) {
    QWidget* view = route->view_;
    if (!view) {
        return;
    }
    QWidget* target = view;
    for (QWidget* w = view->nextInFocusChain(); w && w != view; w = w->nextInFocusChain()) {
        if (view->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() &&
            w->isVisibleTo(view)) {
            target = w;
            break;
        }
    }
    // Even without a focusable child the view takes focus, so Escape reaches us.
    target->setFocus(Qt::OtherFocusReason);
}

void Navigator::forgetRoute(Route* route) {
    const bool removed = routes_.removeAll(route) + leaving_.removeAll(route) > 0;
    if (removed && !destroying_) {
        updateVisibility();
    }
}

Route* Navigator::routeContaining(const QWidget* widget) const {
    for (auto it = routes_.crbegin(); it != routes_.crend(); ++it) {
        if (contains((*it)->view_, widget)) {
            return *it;
        }
    }
    return nullptr;
}

void Navigator::addObserver(RouteObserver* observer) {
    if (observer && !observers_.contains(observer)) {
        observers_.append(observer);
        observer->navigators_.append(this);
    }
}

void Navigator::removeObserver(RouteObserver* observer) {
    if (observers_.removeAll(observer) > 0) {
        observer->navigators_.removeAll(this);
    }
}

template <typename Call> void Navigator::notify(Call call) {
    // An observer may remove itself or another one while being told.
    const QList<RouteObserver*> observers = observers_;
    for (RouteObserver* observer : observers) {
        if (observers_.contains(observer)) {
            call(observer);
        }
    }
}

void Navigator::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    stage_->setGeometry(rect());
    overlay_->setGeometry(rect());
    for (Route* route : std::as_const(routes_)) {
        route->relayout();
    }
    for (Route* route : std::as_const(leaving_)) {
        route->relayout();
    }
}

void Navigator::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        auto* modal = qobject_cast<ModalRoute*>(currentRoute());
        if (modal && modal->isDismissible()) {
            event->accept();
            modal->dismiss();
            return;
        }
    }
    QWidget::keyPressEvent(event);
}
