#pragma once

#include <QObject>
#include <QPointF>

class QEvent;
class QWidget;

// What a reader does with the gestures ZoomGestureSource reads. Positions are in the
// coordinates of the area the source serves.
class ZoomGestureSink {
public:
    virtual ~ZoomGestureSink() = default;
    // A wheel or trackpad scroll with Control (Command on macOS) held; dy in logical pixels,
    // negative when scrolling up.
    virtual void zoomScroll(QPointF position, double dy) = 0;
    // A trackpad pinch: its start, its scale since the start, its end.
    virtual void trackpadStart(QPointF position) = 0;
    virtual void trackpadUpdate(double scale) = 0;
    virtual void trackpadEnd() = 0;
    // Touch-screen fingers only; the same finger may be reported again unchanged.
    virtual void touchDown(int id, QPointF position) = 0;
    virtual void touchMove(int id, QPointF position) = 0;
    virtual void touchUp(int id) = 0;
    // -1: every finger (the platform dropped the whole sequence).
    virtual void touchCancel(int id) = 0;
    // A plain scroll is swallowed while this holds.
    virtual bool isScrollPaused() const = 0;
};

// Reads the platform's wheel, trackpad-gesture and touch events that reach an area or any
// widget inside it (an event filter over the area's widgets, new children included) and
// hands them to a sink. Tests feed it synthetic events through handle().
class ZoomGestureSource : public QObject {
    Q_OBJECT
public:
    ZoomGestureSource(QWidget* area, ZoomGestureSink* sink);

    // Watches `root` and every widget below it, now and later.
    void watch(QWidget* root);
    // True when the event is spent on zooming (or swallowed while scrolling is paused).
    bool handle(QEvent* event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointF local(QPointF globalPosition) const;

    QWidget* area_;
    ZoomGestureSink* sink_;
    bool trackpadActive_ = false;
    double trackpadScale_ = 1.0;
};
