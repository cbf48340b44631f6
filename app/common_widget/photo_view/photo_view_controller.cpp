#include "common_widget/photo_view/photo_view_controller.h"

PhotoViewController::PhotoViewController(QObject* parent) : QObject(parent) {
}

void PhotoViewController::setPosition(QPointF position) {
    PhotoViewControllerValue next = value_;
    next.position = position;
    setValue(next);
}

void PhotoViewController::setScale(double scale) {
    PhotoViewControllerValue next = value_;
    next.scale = scale;
    setValue(next);
}

void PhotoViewController::updateMultiple(QPointF position, double scale) {
    PhotoViewControllerValue next = value_;
    next.position = position;
    next.scale = scale;
    setValue(next);
}

void PhotoViewController::setValue(const PhotoViewControllerValue& value) {
    if (value == value_)
        return;
    value_ = value;
    emit changed(value_);
}

void PhotoViewController::setFittedScale(double fitted) {
    if (fitted <= 0 || fitted_ == fitted)
        return;
    fitted_ = fitted;
    emit fittedScaleChanged(fitted);
}

PhotoViewScaleStateController::PhotoViewScaleStateController(QObject* parent) : QObject(parent) {
}

void PhotoViewScaleStateController::setScaleState(PhotoViewScaleState state) {
    previous_ = state_;
    state_ = state;
    // Setting the same state again still asks the view to return to it (a
    // reset to the initial state after a pinch that left the state alone).
    emit scaleStateChanged(state_);
}

void PhotoViewScaleStateController::setInvisibly(PhotoViewScaleState state) {
    previous_ = state_;
    state_ = state;
}
