/*
 * Turns mouse input over the whole image into changes of the crop. A press only records where it
 * happened; once the pointer has moved far enough the drag starts, the pressed point decides
 * between a handle and the crop itself, and each further move goes to the editor's notifier as a
 * step. The notifier owns the crop in fractions of the image, while crop_ is a copy in pixels used
 * for hit tests and the cursor. That copy is refreshed by the state listener and by setCrop(),
 * which also supplies the size needed for converting.
 */
#include "features/image_markup/presentation/widgets/crop_edit_surface.h"

#include "features/image_markup/presentation/providers/image_markup_providers.h"
#include "features/image_markup/presentation/widgets/surface_geometry.h"
#include "framework/state/provider_container.h"

#include <QApplication>
#include <QLineF>
#include <QMouseEvent>

#include <array>
#include <utility>

namespace {

// Both reaches are in the surface's own pixels, so they stay the same for the hand however large
// the image is shown.
constexpr double kCropCornerReach = 24;
constexpr double kCropEdgeReach = 16;

} // namespace

CropEditSurface::CropEditSurface(ProviderContainer& container, ImageMarkupEditorKey key,
                                 QWidget* parent)
    : QWidget(parent), container_(container), key_(std::move(key)) {
    // Without tracking Qt sends moves only while a button is held, and the cursor would not follow
    // a hovering pointer.
    setMouseTracking(true);
    setAttribute(Qt::WA_NoSystemBackground);
    // Keeps the editor alive while its surface is shown, and the crop under the pointer
    // where the gesture has moved it.
    container_.listen(imageEditNotifierProvider(key_), this, [this](const ImageEditState& state) {
        // With no current item, or before setCrop() has given a usable size, the old rectangle
        // stays. Otherwise fractions become pixels: a left of 0.25 on a width of 400 puts the edge
        // at 100.
        if (const ImageEditItem* item = state.current(); item && isUsableSize(wholeSize_)) {
            const MarkupRect& crop = item->crop;
            crop_ =
                QRectF(QPointF(crop.left * wholeSize_.width(), crop.top * wholeSize_.height()),
                       QPointF(crop.right * wholeSize_.width(), crop.bottom * wholeSize_.height()));
        }
    });
}

void CropEditSurface::setCrop(QRectF crop, QSizeF wholeSize) {
    crop_ = crop;
    wholeSize_ = wholeSize;
}

std::optional<CropHandle> CropEditSurface::handleAt(QPointF point) const {
    // Corners go first because their reach overlaps the edges': a point on the top edge, 10 from
    // the left corner, resizes both sides instead of the top alone.
    if (const std::optional<CropHandle> corner = cornerAt(point)) {
        return corner;
    }
    return edgeAt(point);
}

std::optional<CropHandle> CropEditSurface::cornerAt(QPointF point) const {
    const std::array<std::pair<CropHandle, QPointF>, 4> corners{{
        {CropHandle::topLeft, crop_.topLeft()},
        {CropHandle::topRight, crop_.topRight()},
        {CropHandle::bottomLeft, crop_.bottomLeft()},
        {CropHandle::bottomRight, crop_.bottomRight()},
    }};
    std::optional<CropHandle> nearest;
    // The limit shrinks to each closer corner found. In a crop of no size all four corners tie,
    // and the last one, bottomRight, is taken.
    double best = kCropCornerReach;
    for (const auto& [handle, corner] : corners) {
        const double distance = QLineF(point, corner).length();
        if (distance <= best) {
            best = distance;
            nearest = handle;
        }
    }
    return nearest;
}

std::optional<CropHandle> CropEditSurface::edgeAt(QPointF point) const {
    const double x = point.x();
    const double y = point.y();
    const bool inHorizontalSpan =
        x >= crop_.left() - kCropEdgeReach && x <= crop_.right() + kCropEdgeReach;
    const bool inVerticalSpan =
        y >= crop_.top() - kCropEdgeReach && y <= crop_.bottom() + kCropEdgeReach;
    // The first match wins, in the order left, right, top, bottom. With edges at 100 and 110, a
    // point at 108 gives left, although right is closer.
    if (inVerticalSpan && std::abs(x - crop_.left()) <= kCropEdgeReach) {
        return CropHandle::left;
    }
    if (inVerticalSpan && std::abs(x - crop_.right()) <= kCropEdgeReach) {
        return CropHandle::right;
    }
    if (inHorizontalSpan && std::abs(y - crop_.top()) <= kCropEdgeReach) {
        return CropHandle::top;
    }
    if (inHorizontalSpan && std::abs(y - crop_.bottom()) <= kCropEdgeReach) {
        return CropHandle::bottom;
    }
    return std::nullopt;
}

QPointF CropEditSurface::handleCentre(CropHandle handle) const {
    const QPointF centre = crop_.center();
    switch (handle) {
    case CropHandle::topLeft:
        return crop_.topLeft();
    case CropHandle::top:
        return {centre.x(), crop_.top()};
    case CropHandle::topRight:
        return crop_.topRight();
    case CropHandle::right:
        return {crop_.right(), centre.y()};
    case CropHandle::bottomRight:
        return crop_.bottomRight();
    case CropHandle::bottom:
        return {centre.x(), crop_.bottom()};
    case CropHandle::bottomLeft:
        return crop_.bottomLeft();
    case CropHandle::left:
        return {crop_.left(), centre.y()};
    }
    return centre;
}

Qt::CursorShape CropEditSurface::cursorFor(QPointF point) const {
    if (const std::optional<CropHandle> handle = handleAt(point)) {
        switch (*handle) {
        case CropHandle::topLeft:
        case CropHandle::bottomRight:
            return Qt::SizeFDiagCursor;
        case CropHandle::topRight:
        case CropHandle::bottomLeft:
            return Qt::SizeBDiagCursor;
        case CropHandle::top:
        case CropHandle::bottom:
            return Qt::SizeVerCursor;
        case CropHandle::left:
        case CropHandle::right:
            return Qt::SizeHorCursor;
        }
    }
    return containsHalfOpen(crop_, point) ? Qt::SizeAllCursor : Qt::ArrowCursor;
}

void CropEditSurface::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    pressPoint_ = event->position();
    lastPoint_ = pressPoint_;
    pressed_ = true;
    dragging_ = false;
}

void CropEditSurface::mouseMoveEvent(QMouseEvent* event) {
    const QPointF point = event->position();
    if (!pressed_) {
        setCursor(cursorFor(point));
        return;
    }
    if (!dragging_) {
        // Below the platform's drag distance the press still counts as a click and leaves the crop
        // alone.
        if ((point - pressPoint_).manhattanLength() < QApplication::startDragDistance()) {
            return;
        }
        dragging_ = true;
        startDrag();
    }
    // On the first step lastPoint_ is still the press point, so the distance spent on recognising
    // the drag is included and the handle does not lag behind the pointer.
    updateDrag(point - lastPoint_);
    lastPoint_ = point;
}

void CropEditSurface::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    pressed_ = false;
    if (dragging_) {
        endDrag();
    }
    dragging_ = false;
}

void CropEditSurface::leaveEvent(QEvent* event) {
    setCursor(Qt::ArrowCursor);
    QWidget::leaveEvent(event);
}

void CropEditSurface::startDrag() {
    // What was pressed decides, not where the drag was recognised.
    handle_ = handleAt(pressPoint_);
    moving_ = !handle_ && containsHalfOpen(crop_, pressPoint_);
    // A press that hit neither a handle nor the inside still counts as a drag, but the notifier
    // hears nothing of it.
    if (handle_ || moving_) {
        container_.read(imageEditNotifierProvider(key_)).beginCropDrag();
    }
}

void CropEditSurface::updateDrag(QPointF movement) {
    ImageEditNotifier& notifier = container_.read(imageEditNotifierProvider(key_));
    const QPointF step = normalisedStep(movement, wholeSize_);
    if (handle_) {
        const double height = wholeSize_.height();
        // Width over height, so 400 by 200 gives 2. A height that is zero or not finite would make
        // the division meaningless, and 1 is used instead.
        const double aspect =
            std::isfinite(height) && height > 0 && std::isfinite(wholeSize_.width())
                ? wholeSize_.width() / height
                : 1.0;
        notifier.dragHandle(*handle_, step, aspect);
    } else if (moving_) {
        notifier.moveCrop(step);
    }
}

void CropEditSurface::endDrag() {
    // Only the choice of what is dragged is cleared; the notifier has already received every step.
    handle_.reset();
    moving_ = false;
}
