/*
 * Translates a Qt event into a zoom step that a view can pass on as a scale factor and an anchor.
 */
#include "common_widget/photo_view/native_zoom_gesture.h"

#include <QNativeGestureEvent>

std::optional<NativeZoomStep> readNativeZoomGesture(const QEvent* event) {
    if (event->type() != QEvent::NativeGesture) {
        return std::nullopt;
    }
    const auto* gesture = static_cast<const QNativeGestureEvent*>(event);
    NativeZoomStep step;
    step.position = gesture->position();
    step.globalPosition = gesture->globalPosition();
    switch (gesture->gestureType()) {
    // A begin or an end keeps the default factor of 1, so applying it would change nothing.
    case Qt::BeginNativeGesture:
        step.phase = NativeZoomStep::Phase::begin;
        return step;
    case Qt::EndNativeGesture:
        step.phase = NativeZoomStep::Phase::end;
        return step;
    case Qt::ZoomNativeGesture:
        // The platform gives the change as a fraction: 0.1 is a tenth larger.
        step.phase = NativeZoomStep::Phase::update;
        // A value of -0.25 becomes 0.75, a shrink. The factor is relative to the scale before this
        // event, so successive steps multiply.
        step.factor = 1.0 + gesture->value();
        return step;
    default:
        return std::nullopt;
    }
}
