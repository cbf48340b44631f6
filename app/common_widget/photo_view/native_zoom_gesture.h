#pragma once

#include <QPointF>

#include <optional>

class QEvent;

// One event of the platform's trackpad zoom gesture, as the zoomable views read it.
struct NativeZoomStep {
    enum class Phase { begin, update, end };
    Phase phase = Phase::update;
    // Where the gesture is, in the receiver's coordinates and on the screen.
    QPointF position;
    QPointF globalPosition;
    // The change of scale this event brings (1 for a begin or an end).
    double factor = 1.0;
};

// The zoom step an event carries; none for anything but a native begin, zoom or end
// gesture (a two-finger pan or a rotation is none).
std::optional<NativeZoomStep> readNativeZoomGesture(const QEvent* event);
