/*
 * Turns mouse input over the image into calls on the image edit notifier, which holds the
 * selection and takes the edits. The surface keeps its own copy of the current item, refreshed by
 * the listener and by setItem; hit tests measure against that copy, while the selected index is
 * read afresh from the notifier. A left press acts at once through tapDown; when the pointer has
 * then travelled far enough, startDrag settles on resizing or moving, and updateDrag sends the
 * steps. Points arrive in pixels, overlay positions are fractions of the whole size.
 */
#include "features/image_markup/presentation/widgets/overlay_edit_surface.h"

#include "features/image_markup/domain/entities/markup_geometry.h"
#include "features/image_markup/presentation/providers/image_markup_providers.h"
#include "features/image_markup/presentation/widgets/markup_painters.h"
#include "features/image_markup/presentation/widgets/surface_geometry.h"
#include "framework/state/provider_container.h"

#include <QApplication>
#include <QLineF>
#include <QMouseEvent>

#include <algorithm>
#include <utility>

namespace {

// Half the side of a grip's square, in pixels: a grip centred at x = 100 takes presses from 88 up
// to, but not including, 112.
constexpr double kGripReach = 12;

} // namespace

OverlayEditSurface::OverlayEditSurface(ProviderContainer& container, ImageMarkupEditorKey key,
                                       QWidget* parent)
    : QWidget(parent), container_(container), key_(std::move(key)) {
    setAttribute(Qt::WA_NoSystemBackground);
    // Follows the current image, so hits test what the gesture has made of it.
    container_.listen(imageEditNotifierProvider(key_), this, [this](const ImageEditState& state) {
        // Without a current image the last copy stays in place.
        if (const ImageEditItem* item = state.current()) {
            item_ = *item;
        }
    });
}

void OverlayEditSurface::setItem(const ImageEditItem& item, QSizeF wholeSize) {
    item_ = item;
    wholeSize_ = wholeSize;
}

const ImageMarkupOverlay* OverlayEditSurface::selectedOverlay() const {
    const std::optional<int> selected =
        container_.read(imageEditNotifierProvider(key_)).state().selectedOverlay;
    // The index comes from the notifier and the list from the local copy, so the index is checked
    // against the list. The returned pointer points into item_ and must not be kept once item_ is
    // replaced.
    if (!selected || *selected < 0 || *selected >= item_.overlays.size()) {
        return nullptr;
    }
    return &item_.overlays.at(*selected);
}

std::optional<int> OverlayEditSurface::gripIndexAt(QPointF point) const {
    const ImageMarkupOverlay* overlay = selectedOverlay();
    if (!overlay) {
        return std::nullopt;
    }
    const auto grips = handleCentresFor(*overlay, wholeSize_);
    // Where grip squares overlap, the first in the order of handleCentresFor wins.
    for (int i = 0; i < int(grips.size()); ++i) {
        const QRectF square(grips[i] - QPointF(kGripReach, kGripReach),
                            QSizeF(2 * kGripReach, 2 * kGripReach));
        if (containsHalfOpen(square, point)) {
            return i;
        }
    }
    return std::nullopt;
}

bool OverlayEditSurface::isOnRemoveBadge(QPointF point) const {
    const ImageMarkupOverlay* overlay = selectedOverlay();
    return overlay &&
           QLineF(point, removeBadgeCentreFor(*overlay, wholeSize_)).length() <= kBadgeRadius;
}

bool OverlayEditSurface::isOnConfirmBadge(QPointF point) const {
    const ImageMarkupOverlay* overlay = selectedOverlay();
    return overlay &&
           QLineF(point, confirmBadgeCentreFor(*overlay, wholeSize_)).length() <= kBadgeRadius;
}

std::optional<int> OverlayEditSurface::overlayAt(QPointF point) const {
    // Runs from the back of the list because later overlays lie on top: if overlays 0 and 2 both
    // hold the point, the result is 2.
    for (int i = int(item_.overlays.size()) - 1; i >= 0; --i) {
        if (containsHalfOpen(overlayBounds(item_.overlays.at(i), wholeSize_), point)) {
            return i;
        }
    }
    return std::nullopt;
}

QPointF OverlayEditSurface::textAnchor(QPointF point) const {
    QPointF normalised(0.5, 0.5);
    if (isUsableSize(wholeSize_)) {
        // A tap outside the image is pulled to its edge: (300, 900) on a 600 × 800 surface gives
        // (0.5, 1.0). Without a usable size the centre stands in, which also avoids dividing by
        // zero.
        normalised = QPointF(std::clamp(point.x() / wholeSize_.width(), 0.0, 1.0),
                             std::clamp(point.y() / wholeSize_.height(), 0.0, 1.0));
    }
    // The margin is half of 0.7, or half the crop's width if that is narrower: a full-width crop
    // gives 0.35, a crop 0.4 wide gives 0.2.
    return item_.clampToCrop(normalised, std::min(item_.crop.width(), 0.7) / 2);
}

double OverlayEditSurface::distanceFromCentre(const ImageMarkupOverlay& overlay,
                                              QPointF point) const {
    const QPointF position = overlayPosition(overlay);
    const QPointF centre(position.x() * wholeSize_.width(), position.y() * wholeSize_.height());
    return QLineF(point, centre).length();
}

void OverlayEditSurface::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    pressPoint_ = event->position();
    lastPoint_ = pressPoint_;
    pressed_ = true;
    dragging_ = false;
    tapDown(pressPoint_);
}

void OverlayEditSurface::mouseMoveEvent(QMouseEvent* event) {
    if (!pressed_) {
        return;
    }
    const QPointF point = event->position();
    // Small movements are held back so that a slightly shaky tap does not shift the overlay.
    // lastPoint_ still equals the press point when the threshold is passed, so the first step
    // covers the whole distance since the press and none of it is lost.
    if (!dragging_) {
        if ((point - pressPoint_).manhattanLength() < QApplication::startDragDistance()) {
            return;
        }
        dragging_ = true;
        startDrag();
    }
    updateDrag(point, point - lastPoint_);
    lastPoint_ = point;
}

void OverlayEditSurface::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    // Only the gesture flags are reset: the tap was handled on press and each drag step was sent
    // as it happened.
    pressed_ = false;
    dragging_ = false;
    resizing_ = false;
}

void OverlayEditSurface::tapDown(QPointF point) {
    ImageEditNotifier& notifier = container_.read(imageEditNotifierProvider(key_));
    // A press on a grip may start a resize; the badges win over any overlay beneath them.
    if (gripIndexAt(point)) {
        // Leaving here keeps the selection; going on could hit empty space beside the overlay and
        // deselect it before the resize starts.
        return;
    }
    if (isOnRemoveBadge(point)) {
        notifier.removeSelectedOverlay();
        return;
    }
    if (isOnConfirmBadge(point)) {
        notifier.selectOverlay(std::nullopt);
        return;
    }
    // Selecting on press lets a drag that follows move the overlay just hit. A miss passes nullopt
    // and so deselects.
    const std::optional<int> hit = overlayAt(point);
    notifier.selectOverlay(hit);
    if (!hit && notifier.state().tool == MarkupTool::text) {
        notifier.beginTextEntry(textAnchor(point));
    }
}

void OverlayEditSurface::startDrag() {
    ImageEditNotifier& notifier = container_.read(imageEditNotifierProvider(key_));
    const ImageMarkupOverlay* overlay = selectedOverlay();
    // Tests the press point, not the present one, since the pointer has already travelled the drag
    // threshold and may have left the grip's square.
    if (overlay && gripIndexAt(pressPoint_)) {
        resizing_ = true;
        resizeStartScale_ = overlayScale(*overlay);
        resizeStartDistance_ = distanceFromCentre(*overlay, pressPoint_);
        notifier.beginOverlayResize();
        return;
    }
    resizing_ = false;
    notifier.beginOverlayDrag();
}

void OverlayEditSurface::updateDrag(QPointF point, QPointF movement) {
    ImageEditNotifier& notifier = container_.read(imageEditNotifierProvider(key_));
    if (resizing_) {
        const ImageMarkupOverlay* overlay = selectedOverlay();
        // The scale is always worked out from the values at the start, so rounding does not build
        // up over the steps: starting at scale 1.0 and 50 px from the centre, a pointer at 75 px
        // gives 1.5. A start distance of zero has no ratio and is skipped.
        if (overlay && resizeStartDistance_ > 0) {
            notifier.resizeSelectedOverlay(
                resizeStartScale_ * (distanceFromCentre(*overlay, point) / resizeStartDistance_));
        }
        return;
    }
    notifier.moveSelectedOverlay(normalisedStep(movement, wholeSize_));
}
