#pragma once

#include <QList>
#include <QVariant>
#include <QWidget>

#include <QCoroFwd>

class Overlay;
class PageRoute;
class Route;
class RouteObserver;

// A stack of routes shown inside one widget, with an Overlay above all of
// them. The first route is the home route and is never popped; it leaves only
// through replacement or the navigator's destruction.
//
// Forced calls (pop, popUntilFirst, removeRoute, pushReplacement) never ask
// pop guards: session resets and code that already decided use them. The
// maybe* calls ask the guards, top-down, and stop at the first refusal.
//
// Observers are told after the stack has changed and before the affected
// results are delivered, so code resumed by a result sees the new stack.
class Navigator : public QWidget {
    Q_OBJECT
public:
    explicit Navigator(QWidget* parent = nullptr);
    // Delivers a null result to every route still on the stack, top-down.
    ~Navigator() override;

    // The nearest navigator that is `widget` or contains it.
    static Navigator* of(const QWidget* widget);

    // Off: every transition finishes synchronously inside the call that
    // started it (tests switch them off).
    static void setAnimationsEnabled(bool enabled);
    static bool animationsEnabled();

    // Makes `page` the home route: pushed when the stack is empty, otherwise
    // it replaces the current first route (routes above it stay).
    PageRoute* setHome(QWidget* page, const QString& name = QStringLiteral("/"));

    // Takes ownership of `route` and shows it on top. Returns `route`, so
    // `co_await navigator->push(route)->result()` reads naturally.
    Route* push(Route* route);
    // Replaces the current route by `route`; the old one completes with `result`.
    Route* pushReplacement(Route* route, const QVariant& result = {});
    // Replaces `old` (anywhere on the stack) by `replacement`, without
    // transition. Does nothing, and takes no ownership, when `old` is not on the stack.
    void replaceRoute(Route* old, Route* replacement, const QVariant& result = {});

    // Pops the current route unless it is the home route.
    bool pop(const QVariant& result = {});
    // Asks the current route's guard first; true when it was popped.
    QCoro::Task<bool> maybePop(QVariant result = {});
    // Pops every route above the home route with a null result.
    void popUntilFirst();
    // Like popUntilFirst(), asking each guard top-down; false when one refused
    // (the routes above the refusing one are gone by then).
    QCoro::Task<bool> maybePopUntilFirst();
    // For a window close: maybePopUntilFirst(), then asks the home route's
    // guard too. True when the window may close.
    QCoro::Task<bool> maybeCloseAll();
    // Takes `route` off the stack wherever it is: a pop when it is on top,
    // otherwise a removal without transition. False for the home route.
    bool removeRoute(Route* route, const QVariant& result = {});

    bool canPop() const { return routes_.size() > 1; }
    int depth() const { return routes_.size(); }
    // Bottom (home) first.
    const QList<Route*>& routes() const { return routes_; }
    Route* currentRoute() const { return routes_.isEmpty() ? nullptr : routes_.last(); }

    Overlay* overlay() const { return overlay_; }

    // Observers unregister themselves when destroyed.
    void addObserver(RouteObserver* observer);
    void removeObserver(RouteObserver* observer);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    friend class Route;
    friend class ModalRoute;

    bool alive() const { return !destroying_; }
    bool accepts(Route* route);
    void install(Route* route);
    void popRoute(Route* route, const QVariant& result, bool animate);
    QCoro::Task<bool> maybePopRoute(Route* route, QVariant result);
    // Asks the route's guard unless it is already being asked.
    static QCoro::Task<bool> askGuard(Route* route);
    // Deletes the widgets of a route that has left the stack.
    void dispose(Route* route);
    void updateVisibility();
    void saveFocus(Route* route);
    void restoreFocus(Route* route);
    void focusInto(Route* route);
    void forgetRoute(Route* route);
    Route* routeContaining(const QWidget* widget) const;

    template <typename Call> void notify(Call call);

    QWidget* stage_ = nullptr;
    Overlay* overlay_ = nullptr;
    QList<Route*> routes_;
    // Routes off the stack whose widgets still show an exit transition.
    QList<Route*> leaving_;
    QList<RouteObserver*> observers_;
    bool destroying_ = false;
};
