#include "features/conversation/presentation/widgets/image_viewer/viewer_zoom.h"

#include "common_widget/photo_view/photo_view_controller.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kIgnoredChange = 0.001;
}

ViewerZoom::ViewerZoom(QObject* parent)
    : QObject(parent), controller_(new PhotoViewController(this)),
      scaleStateController_(new PhotoViewScaleStateController(this)) {
    connect(controller_, &PhotoViewController::changed, this, &ViewerZoom::syncFromController);
    connect(controller_, &PhotoViewController::fittedScaleChanged, this,
            &ViewerZoom::onFittedScale);
}

// A new fit (first layout, new window size, a quarter turn) replaces the base:
// the smallest scale seen at rest would otherwise keep a transient size's fit.
void ViewerZoom::onFittedScale(double fitted) {
    baseScale_ = fitted;
    if (const std::optional<double> current = controller_->scale(); current && *current > 0)
        setScale(std::clamp(*current / fitted, kMinScale, kMaxScale));
}

ViewerZoom::~ViewerZoom() = default;

void ViewerZoom::syncFromController(const PhotoViewControllerValue& value) {
    if (!value.scale || *value.scale <= 0)
        return;
    const double reported = *value.scale;
    // The fitted scale is the smallest one seen at rest: a pinch below it in
    // the initial state means the view's own fit is smaller than we thought.
    if (scaleStateController_->scaleState() == PhotoViewScaleState::initial)
        baseScale_ = baseScale_ ? std::min(*baseScale_, reported) : reported;
    if (baseScale_ && *baseScale_ > 0)
        setScale(std::clamp(reported / *baseScale_, kMinScale, kMaxScale));
}

void ViewerZoom::applyFactor(double target) {
    const std::optional<double> current = controller_->scale();
    if (!baseScale_ || !current || *current <= 0)
        return;
    target = std::clamp(target, kMinScale, kMaxScale);
    if (std::abs(target - scale_) < kIgnoredChange)
        return;
    if (target == kMinScale) {
        reset();
        return;
    }
    scaleStateController_->setInvisibly(PhotoViewScaleState::zoomedIn);
    const double absolute = *baseScale_ * target;
    controller_->updateMultiple(controller_->position() * (absolute / *current), absolute);
}

void ViewerZoom::zoomIn() {
    applyFactor(scale_ * kStep);
}

void ViewerZoom::zoomOut() {
    applyFactor(scale_ / kStep);
}

void ViewerZoom::zoomBy(double factor) {
    applyFactor(scale_ * factor);
}

void ViewerZoom::reset() {
    if (scale_ == kMinScale)
        return;
    scaleStateController_->setScaleState(PhotoViewScaleState::initial);
    setScale(kMinScale);
}

void ViewerZoom::rotateClockwise() {
    reset();
    quarterTurns_ = (quarterTurns_ + 1) % 4;
    emit quarterTurnsChanged(quarterTurns_);
}

void ViewerZoom::refit() {
    if (scale_ == kMinScale)
        return;
    scaleStateController_->setScaleState(PhotoViewScaleState::initial);
    setScale(kMinScale);
}

void ViewerZoom::setScale(double scale) {
    if (scale == scale_)
        return;
    scale_ = scale;
    emit scaleChanged(scale_);
}
