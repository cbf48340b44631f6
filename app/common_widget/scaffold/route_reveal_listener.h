#pragma once

#include "core/session/app_route_observer.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class Route;

// Shows `child` unchanged and calls `onReveal` whenever a page or sheet above
// its own page is closed and the page is visible again.
class RouteRevealListener : public QWidget, private RouteAware {
    Q_OBJECT
public:
    // Takes ownership of `child`.
    RouteRevealListener(QWidget* child, std::function<void()> onReveal, QWidget* parent = nullptr);
    ~RouteRevealListener() override;

    QWidget* child() const { return child_; }
    // The route it listens for, once it is on one.
    Route* route() const { return route_; }

protected:
    bool event(QEvent* event) override;

private:
    void didPopNext() override;
    void resubscribe();

    QWidget* child_;
    std::function<void()> onReveal_;
    QPointer<Route> route_;
};
