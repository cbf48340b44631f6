/*
 * Turns wheel, native-gesture and touch events from a widget tree into calls on a sink. watch()
 * puts one filter on the tree, eventFilter() extends it to new children and passes other events to
 * handle(), which calls the sink directly. Positions are mapped from global coordinates to the
 * area, because events arrive at different widgets. Nothing is read until watch() is called.
 */
#include "features/document/presentation/widgets/zoom_gesture_source.h"

#include "common_widget/photo_view/native_zoom_gesture.h"

#include <QChildEvent>
#include <QEventPoint>
#include <QInputDevice>
#include <QTouchEvent>
#include <QWheelEvent>
#include <QWidget>

// Being a child of the area, the source is deleted with it, so area_ stays valid. The sink is not
// owned and must live as long as events can arrive.
ZoomGestureSource::ZoomGestureSource(QWidget* area, ZoomGestureSink* sink)
    : QObject(area), area_(area), sink_(sink) {
}

void ZoomGestureSource::watch(QWidget* root) {
    root->installEventFilter(this);
    for (QWidget* child : root->findChildren<QWidget*>()) {
        child->installEventFilter(this);
    }
}

bool ZoomGestureSource::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ChildAdded) {
        // A subtree moved in whole announces just its top widget, so watch() walks the descendants
        // too.
        if (auto* child = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child())) {
            watch(child);
        }
        return false;
    }
    Q_UNUSED(watched)
    return handle(event);
}

QPointF ZoomGestureSource::local(QPointF globalPosition) const {
    return area_->mapFromGlobal(globalPosition);
}

bool ZoomGestureSource::handle(QEvent* event) {
    switch (event->type()) {
    case QEvent::Wheel: {
        auto* wheel = static_cast<QWheelEvent*>(event);
        if (wheel->modifiers() & Qt::ControlModifier) {
            // Trackpads give pixels; a wheel notch is 120 eighths of a degree, taken as
            // 120 pixels. Up is positive in Qt and negative for dy.
            const QPoint pixels = wheel->pixelDelta();
            // One notch up (angle 120) gives dy -120; a pixel delta of -15 gives 15. A purely
            // sideways scroll gives 0: the sink hears nothing, yet the event is still claimed.
            const double dy = pixels.isNull() ? -wheel->angleDelta().y() : -pixels.y();
            if (dy != 0) {
                sink_->zoomScroll(local(wheel->globalPosition()), dy);
            }
            // Claimed: no scroll view around the area takes it too.
            event->accept();
            return true;
        }
        if (sink_->isScrollPaused()) {
            event->accept();
            return true;
        }
        return false;
    }
    case QEvent::NativeGesture: {
        const std::optional<NativeZoomStep> step = readNativeZoomGesture(event);
        if (!step) {
            return false;
        }
        switch (step->phase) {
        case NativeZoomStep::Phase::begin:
            trackpadActive_ = true;
            trackpadScale_ = 1.0;
            sink_->trackpadStart(local(step->globalPosition));
            break;
        case NativeZoomStep::Phase::update:
            if (!trackpadActive_) {
                // Some platforms start with the first zoom step.
                trackpadActive_ = true;
                trackpadScale_ = 1.0;
                sink_->trackpadStart(local(step->globalPosition));
            }
            // Steps are relative factors, while the sink wants the total: two steps of 1.1 report
            // 1.1, then 1.21.
            trackpadScale_ *= step->factor;
            sink_->trackpadUpdate(trackpadScale_);
            break;
        case NativeZoomStep::Phase::end:
            // An end without a start is dropped, so the sink gets no unmatched trackpadEnd().
            if (trackpadActive_) {
                trackpadActive_ = false;
                trackpadScale_ = 1.0;
                sink_->trackpadEnd();
            }
            break;
        }
        event->accept();
        return true;
    }
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd: {
        auto* touch = static_cast<QTouchEvent*>(event);
        // Touchpad fingers are skipped here; an event without a device counts as a touch screen.
        if (touch->device() && touch->device()->type() != QInputDevice::DeviceType::TouchScreen) {
            return false;
        }
        for (const QEventPoint& point : touch->points()) {
            const QPointF position = local(point.globalPosition());
            switch (point.state()) {
            case QEventPoint::Pressed:
                sink_->touchDown(point.id(), position);
                break;
            case QEventPoint::Updated:
                sink_->touchMove(point.id(), position);
                break;
            case QEventPoint::Released:
                sink_->touchUp(point.id());
                break;
            default:
                break;
            }
        }
        // Never claimed, so the widgets below still get their touches.
        return false;
    }
    case QEvent::TouchCancel: {
        auto* touch = static_cast<QTouchEvent*>(event);
        // A cancel listing fingers 1 and 2 reaches the sink as 1, 2, then -1, so it must accept a
        // cancel for a finger already gone.
        for (const QEventPoint& point : touch->points()) {
            sink_->touchCancel(point.id());
        }
        // Without points the platform dropped the whole sequence.
        sink_->touchCancel(-1);
        return false;
    }
    default:
        return false;
    }
}
