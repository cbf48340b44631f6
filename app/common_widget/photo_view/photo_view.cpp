/*
 * Draws a picture around the view's centre and turns mouse, pinch and native zoom input into a
 * scale and a position kept in the controller. Input writes to the controller, whose changed
 * signal comes back to follow(), which either corrects the value to the limits or repaints. A new
 * picture, size, turn or limit goes through settleScaleState() instead. Without a picture or a
 * size the fitted scale is 0, and fitting and zooming then do nothing.
 */
#include "common_widget/photo_view/photo_view.h"

#include "common_widget/photo_view/native_zoom_gesture.h"
#include "common_widget/photo_view/photo_view_controller.h"

#include <QGestureEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPinchGesture>

#include <algorithm>
#include <cmath>

namespace {
// Relative slack when comparing a scale with the fit, against rounding.
constexpr double kPhotoViewScaleSlack = 1e-6;
constexpr double kPhotoViewDoubleClickFactor = 2.0;
} // namespace

PhotoView::PhotoView(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_AcceptTouchEvents);
    grabGesture(Qt::PinchGesture);
    // The default pair are children of the view and live as long as it does, even after others
    // replace them.
    setControllers(new PhotoViewController(this), new PhotoViewScaleStateController(this));
}

PhotoView::~PhotoView() = default;

PhotoViewController* PhotoView::controller() const {
    return controller_;
}

void PhotoView::setControllers(PhotoViewController* controller,
                               PhotoViewScaleStateController* scaleState) {
    // The old pair must be disconnected first, or a controller no longer in use would go on moving
    // this view.
    if (controller_)
        disconnect(controller_, nullptr, this, nullptr);
    if (scaleState_)
        disconnect(scaleState_, nullptr, this, nullptr);
    controller_ = controller;
    scaleState_ = scaleState;
    // Detached: two views on one controller would each pull it into their own limits.
    if (!controller_ || !scaleState_)
        return;
    connect(controller_, &PhotoViewController::changed, this, &PhotoView::follow);
    // Reached through setScaleState() only. zoomAbout() records its state with setInvisibly(), so
    // its own zoom is not overridden here.
    connect(scaleState_, &PhotoViewScaleStateController::scaleStateChanged, this,
            [this](PhotoViewScaleState state) {
                switch (state) {
                case PhotoViewScaleState::initial:
                    fit();
                    break;
                case PhotoViewScaleState::covering: {
                    const QSizeF content = turnedSize();
                    // The larger ratio fills the view on both axes: a 200x100 picture in a 400x400
                    // view gets 4, while its fit is 2. An empty size would divide by zero.
                    if (!content.isEmpty())
                        controller_->updateMultiple(
                            {}, std::max(width() / content.width(), height() / content.height()));
                    break;
                }
                case PhotoViewScaleState::originalSize:
                    // follow() still applies the limits: a 100x100 picture in a 400x400 view has a
                    // fit of 4, so a request for 1 ends at 4.
                    controller_->updateMultiple({}, 1.0);
                    break;
                // These two only describe a scale set elsewhere, so there is nothing to apply.
                case PhotoViewScaleState::zoomedIn:
                case PhotoViewScaleState::zoomedOut:
                    break;
                }
            });
    settleScaleState();
}

void PhotoView::setImage(const QImage& image) {
    image_ = image;
    settleScaleState();
    update();
}

void PhotoView::setQuarterTurns(int quarterTurns) {
    // The remainder keeps the sign of a negative number, hence the added 4: -1 becomes 3, and 5
    // becomes 1.
    quarterTurns = ((quarterTurns % 4) + 4) % 4;
    if (quarterTurns == quarterTurns_)
        return;
    quarterTurns_ = quarterTurns;
    settleScaleState();
    update();
}

void PhotoView::setMaxScaleFactor(double factor) {
    // A factor below 1 would put the upper limit under the fit, and std::clamp requires its bounds
    // in order.
    maxScaleFactor_ = std::max(1.0, factor);
    settleScaleState();
}

QSizeF PhotoView::turnedSize() const {
    if (image_.isNull())
        return {};
    const QSizeF size = image_.deviceIndependentSize();
    // An odd number of quarter turns swaps width and height.
    return quarterTurns_ % 2 == 0 ? size : size.transposed();
}

double PhotoView::fittedScale() const {
    const QSizeF content = turnedSize();
    if (content.isEmpty() || width() <= 0 || height() <= 0)
        return 0;
    return std::min(width() / content.width(), height() / content.height());
}

double PhotoView::currentScale() const {
    const std::optional<double> scale = controller_ ? controller_->scale() : std::nullopt;
    // Until a positive scale is set, the picture is shown at the fit.
    return scale && *scale > 0 ? *scale : fittedScale();
}

QPointF PhotoView::currentPosition() const {
    return controller_ ? controller_->position() : QPointF();
}

QRectF PhotoView::contentRect() const {
    const QSizeF size = turnedSize() * currentScale();
    const QPointF centre = QRectF(rect()).center() + currentPosition();
    return {centre - QPointF(size.width() / 2, size.height() / 2), size};
}

bool PhotoView::isZoomed() const {
    return currentScale() > fittedScale() * (1 + kPhotoViewScaleSlack);
}

// Lets the picture move by half of what overhangs the view on each axis: 600 wide in a view of 400
// may shift 100 either way. An axis that does not overhang is held at 0, the centre.
QPointF PhotoView::clampPosition(QPointF position, double scale) const {
    const QSizeF size = turnedSize() * scale;
    const double maxX = std::max(0.0, (size.width() - width()) / 2);
    const double maxY = std::max(0.0, (size.height() - height()) / 2);
    return {std::clamp(position.x(), -maxX, maxX), std::clamp(position.y(), -maxY, maxY)};
}

void PhotoView::fit() {
    const double fitted = fittedScale();
    if (fitted <= 0 || !controller_)
        return;
    // Also recentres the picture. The controller stays silent when the value is unchanged, so the
    // repaint below is asked for separately.
    controller_->updateMultiple({}, fitted);
    update();
}

// A new picture, size, orientation or limit: the initial state follows the
// fit, any other keeps its scale within the new limits.
void PhotoView::settleScaleState() {
    // A hidden view may not have its size yet; its fit would be a passing one.
    if (!controller_ || !scaleState_ || !isVisible())
        return;
    controller_->setFittedScale(fittedScale());
    if (scaleState_->scaleState() == PhotoViewScaleState::initial)
        fit();
    else
        follow(controller_->value());
}

void PhotoView::follow(const PhotoViewControllerValue& value) {
    const double fitted = fittedScale();
    // With no scale set, or no fit to measure limits by, the value is left as it is and only
    // repainted.
    if (fitted > 0 && value.scale) {
        const double scale = std::clamp(*value.scale, minScale(), maxScale());
        const QPointF position = clampPosition(value.position, scale);
        // Written back once; the corrected value is within the limits.
        if (scale != *value.scale || position != value.position) {
            // This emits changed again, and the nested follow() does the repaint, so the outer
            // call returns.
            controller_->updateMultiple(position, scale);
            return;
        }
    }
    update();
}

void PhotoView::zoomAbout(QPointF anchor, double factor) {
    const double fitted = fittedScale();
    if (fitted <= 0 || factor <= 0 || !controller_ || !scaleState_)
        return;
    const double scale = currentScale();
    const double next = std::clamp(scale * factor, minScale(), maxScale());
    // At a limit the clamped scale equals the current one, so neither state nor position is
    // touched.
    if (std::abs(next - scale) < scale * kPhotoViewScaleSlack)
        return;
    const QPointF offset = anchor - QRectF(rect()).center();
    // Scales the distance between anchor and picture centre by the same ratio. With the anchor 100
    // right of the view's centre, position 0 and a scale going from 1 to 2, the result is 100 -
    // 100 * 2 = -100, and the point once at 100 is still there. Clamping comes last, so near an
    // edge the point may move.
    const QPointF position =
        clampPosition(offset - (offset - currentPosition()) * (next / scale), next);
    PhotoViewScaleState state = PhotoViewScaleState::initial;
    if (next > fitted * (1 + kPhotoViewScaleSlack))
        state = PhotoViewScaleState::zoomedIn;
    else if (next < fitted * (1 - kPhotoViewScaleSlack))
        state = PhotoViewScaleState::zoomedOut;
    // Stored before the scale goes out, so a listener that reads the state during changed finds
    // the matching one.
    scaleState_->setInvisibly(state);
    controller_->updateMultiple(position, next);
}

void PhotoView::paintEvent(QPaintEvent*) {
    if (image_.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QSizeF size = image_.deviceIndependentSize();
    // The last transform applies first to what is drawn: the picture is scaled and turned about
    // its own centre at the origin, then moved into place. It is therefore drawn with its unturned
    // size.
    painter.translate(QRectF(rect()).center() + currentPosition());
    painter.rotate(90.0 * quarterTurns_);
    const double scale = currentScale();
    painter.scale(scale, scale);
    painter.drawImage(QRectF(QPointF(-size.width() / 2, -size.height() / 2), size), image_);
}

void PhotoView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Calls made while the view was hidden returned early, so the fit is caught up here.
    settleScaleState();
}

void PhotoView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    settleScaleState();
}

void PhotoView::mousePressEvent(QMouseEvent* event) {
    // At the fit a drag is not ours: a pager may page with it.
    if (event->button() != Qt::LeftButton || !isZoomed()) {
        event->ignore();
        return;
    }
    dragFrom_ = event->position();
    setCursor(Qt::ClosedHandCursor);
}

void PhotoView::mouseMoveEvent(QMouseEvent* event) {
    if (!dragFrom_ || !controller_) {
        event->ignore();
        return;
    }
    // Measured from the previous move, not from the press: after a pull past the edge, the picture
    // follows as soon as the pointer turns back.
    const QPointF delta = event->position() - *dragFrom_;
    dragFrom_ = event->position();
    controller_->setPosition(clampPosition(currentPosition() + delta, currentScale()));
}

void PhotoView::mouseReleaseEvent(QMouseEvent* event) {
    if (!dragFrom_) {
        event->ignore();
        return;
    }
    dragFrom_.reset();
    unsetCursor();
}

void PhotoView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !scaleState_)
        return;
    if (isZoomed())
        scaleState_->setScaleState(PhotoViewScaleState::initial);
    else
        zoomAbout(event->position(), kPhotoViewDoubleClickFactor);
}

void PhotoView::wheelEvent(QWheelEvent* event) {
    event->ignore();
}

bool PhotoView::event(QEvent* event) {
    if (const std::optional<NativeZoomStep> step = readNativeZoomGesture(event)) {
        // A begin or an end carries no change and goes on to the base class.
        if (step->phase == NativeZoomStep::Phase::update) {
            zoomAbout(step->position, step->factor);
            return true;
        }
    } else if (event->type() == QEvent::Gesture) {
        auto* gestures = static_cast<QGestureEvent*>(event);
        if (auto* pinch = static_cast<QPinchGesture*>(gestures->gesture(Qt::PinchGesture))) {
            // The pinch centre is mapped from screen to view coordinates, as zoomAbout() expects.
            // scaleFactor() is the change since the last update, not the total, so it can be
            // multiplied in directly.
            if (pinch->changeFlags() & QPinchGesture::ScaleFactorChanged)
                zoomAbout(mapFromGlobal(pinch->centerPoint()), pinch->scaleFactor());
            gestures->accept(pinch);
            return true;
        }
    }
    return QWidget::event(event);
}
