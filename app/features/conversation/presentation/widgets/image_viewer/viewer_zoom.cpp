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
    baseScale_.reset();
    quarterTurns_ = (quarterTurns_ + 1) % 4;
    emit quarterTurnsChanged(quarterTurns_);
    // A view that follows the turns has fitted anew by now; when the fitted scale
    // happened to stay the same it reported nothing.
    syncFromController(controller_->value());
}

void ViewerZoom::refit() {
    baseScale_.reset();
    if (scaleStateController_->scaleState() != PhotoViewScaleState::initial)
        scaleStateController_->setScaleState(PhotoViewScaleState::initial);
    syncFromController(controller_->value());
    setScale(kMinScale);
}

void ViewerZoom::setScale(double scale) {
    if (scale == scale_)
        return;
    scale_ = scale;
    emit scaleChanged(scale_);
}
