/*
 * Turns wheel movement over a child widget into zoom factors for the current ViewerZoom, and keeps
 * the child as large as the region.
 */
#include "features/conversation/presentation/widgets/image_viewer/wheel_zoom_region.h"

#include "features/conversation/presentation/widgets/image_viewer/viewer_zoom.h"

#include <QWheelEvent>

WheelZoomRegion::WheelZoomRegion(ViewerZoom* zoom, QWidget* parent) : QWidget(parent), zoom_(zoom) {
}

void WheelZoomRegion::setChild(QWidget* child) {
    child_ = child;
    if (child_) {
        child_->setParent(this);
        child_->setGeometry(rect());
        child_->show();
    }
}

// One notch up is an angle delta of 120, so dy is -50 and the factor e^0.25, about 1.28. Pixel
// deltas win when present.
void WheelZoomRegion::wheelEvent(QWheelEvent* event) {
    // Scroll deltas grow downwards; Qt's wheel deltas grow upwards.
    const double dy = !event->pixelDelta().isNull()
                          ? -event->pixelDelta().y()
                          : -event->angleDelta().y() / 120.0 * kPixelsPerNotch;
    event->accept();
    if (zoom_ && dy != 0)
        zoom_->zoomBy(factorFor(dy));
}

void WheelZoomRegion::resizeEvent(QResizeEvent*) {
    if (child_)
        child_->setGeometry(rect());
}
