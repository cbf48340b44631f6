/*
 * Draws strokes, text and sticker overlays, the selection frame and the crop frame onto a painter
 * the caller supplies. Stroke points and overlay positions are fractions of the canvas, turned
 * into pixels at paint time, so the same data fits any canvas size. Strokes can be painted
 * directly or through StrokeLayerCache, which keeps them as an image between frames. The
 * selection's frame, grips and badges are all derived from one grown box, so they move together.
 */
#include "features/image_markup/presentation/widgets/markup_painters.h"

#include "features/image_markup/data/markup_sticker_images.h"
#include "features/image_markup/domain/entities/markup_geometry.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kSelectionGrow = 4;
constexpr QRgb kRemoveCross = 0xFFEF4444;
constexpr QRgb kConfirmTick = 0xFF2437E0;

// Infinite and NaN sizes are refused along with empty ones, since the cache allocates an image
// from this size.
bool drawable(QSizeF size) {
    return std::isfinite(size.width()) && std::isfinite(size.height()) && size.width() > 0 &&
           size.height() > 0;
}

QColor blackAt(double opacity) {
    QColor color(Qt::black);
    color.setAlphaF(opacity);
    return color;
}

QColor whiteAt(double opacity) {
    QColor color(Qt::white);
    color.setAlphaF(opacity);
    return color;
}

// A point of (0.5, 0.25) on a 400 by 200 canvas becomes (200, 50).
QPointF scaled(QPointF point, QSizeF size) {
    return {point.x() * size.width(), point.y() * size.height()};
}

// std::clamp is undefined when the upper bound is below the lower one, which a tiny canvas would
// cause. With a width of 8 and a margin of 5 the upper bound is 3; it is raised to 5 and the
// result is 5.
double clampUp(double value, double low, double high) {
    return std::clamp(value, low, std::max(low, high));
}

QRectF grownBox(const ImageMarkupOverlay& overlay, QSizeF size) {
    return overlayBounds(overlay, size)
        .adjusted(-kSelectionGrow, -kSelectionGrow, kSelectionGrow, kSelectionGrow);
}

void paintBadge(QPainter& painter, QPointF centre) {
    painter.setPen(QPen(blackAt(0.54), 1));
    painter.setBrush(Qt::white);
    painter.drawEllipse(centre, kBadgeRadius, kBadgeRadius);
}

// Changes the pen and brush without restoring them; paintOverlays() wraps it in its own save and
// restore.
void paintSelection(QPainter& painter, const ImageMarkupOverlay& overlay, QSizeF size) {
    const QRectF frame = grownBox(overlay, size);
    painter.setBrush(Qt::NoBrush);
    // The wider dark line goes first and shows on both sides of the white one, so the frame stands
    // out on light and dark photos.
    painter.setPen(QPen(blackAt(0.35), 3));
    painter.drawRoundedRect(frame, 4, 4);
    painter.setPen(QPen(Qt::white, 1.5));
    painter.drawRoundedRect(frame, 4, 4);

    painter.setPen(QPen(blackAt(0.54), 1));
    painter.setBrush(Qt::white);
    for (const QPointF& grip : handleCentresFor(overlay, size)) {
        painter.drawRoundedRect(QRectF(grip.x() - 5, grip.y() - 5, 10, 10), 2, 2);
    }

    const QPointF remove = removeBadgeCentreFor(overlay, size);
    paintBadge(painter, remove);
    painter.setPen(QPen(QColor::fromRgba(kRemoveCross), 2, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(remove + QPointF(-6, -6), remove + QPointF(6, 6));
    painter.drawLine(remove + QPointF(-6, 6), remove + QPointF(6, -6));

    const QPointF confirm = confirmBadgeCentreFor(overlay, size);
    paintBadge(painter, confirm);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(
        QPen(QColor::fromRgba(kConfirmTick), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const QPointF tick[] = {confirm + QPointF(-6, 0), confirm + QPointF(-1.2, 4.5),
                            confirm + QPointF(6, -4.2)};
    painter.drawPolyline(tick, 3);
}

} // namespace

// Stroke width is a fraction of the canvas width: 0.01 on 1000 pixels gives 10, while 0.001 on 400
// gives 0.4 and is raised to 1.2. The painter's pen and brush are left changed, so callers save
// them or use a painter of their own.
void paintStroke(QPainter& painter, const ImageMarkupStroke& stroke, QSizeF size) {
    if (stroke.points.isEmpty()) {
        return;
    }
    const double width = std::max(kMinStrokePx, stroke.width * size.width());
    const QColor color = QColor::fromRgba(stroke.color);
    // A path with a single point has no segment to stroke, so the dot is drawn as a filled circle
    // as wide as the line would be.
    if (stroke.points.size() == 1) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawEllipse(scaled(stroke.points.first(), size), width / 2, width / 2);
        return;
    }
    QPainterPath path(scaled(stroke.points.first(), size));
    for (qsizetype i = 1; i < stroke.points.size(); ++i) {
        path.lineTo(scaled(stroke.points.at(i), size));
    }
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // Drawn as one path, so a translucent colour does not darken where segments meet, as separate
    // lines would.
    painter.drawPath(path);
}

void ImageMarkupPainter::paint(QPainter& painter, QSizeF size) const {
    if (!drawable(size)) {
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    for (const ImageMarkupStroke& stroke : strokes) {
        paintStroke(painter, stroke, size);
    }
    painter.restore();
}

namespace {

// `next` holds `before`'s strokes first (shared or equal), perhaps with more after them.
bool onlyGrew(const QList<ImageMarkupStroke>& before, const QList<ImageMarkupStroke>& next) {
    // Pixels can be added to the kept layer but not taken off, so a list that lost a stroke needs
    // a fresh layer.
    if (next.size() < before.size()) {
        return false;
    }
    for (qsizetype i = 0; i < before.size(); ++i) {
        const ImageMarkupStroke& a = before.at(i);
        const ImageMarkupStroke& b = next.at(i);
        if (!a.points.isSharedWith(b.points) && a != b) {
            return false;
        }
    }
    return true;
}

} // namespace

// With five strokes on the layer, a list that adds a sixth starts at index 5 and rasterises one;
// the same list again rasterises none; a list cut to four clears the layer and rasterises all
// four.
void StrokeLayerCache::paint(QPainter& painter, const ImageMarkupPainter& strokes, QSizeF size,
                             qreal devicePixelRatio) {
    // Reset ahead of the size check, so a skipped paint reports zero.
    lastRasterised_ = 0;
    if (!drawable(size)) {
        return;
    }
    const QSize pixels = (size * devicePixelRatio).toSize();
    // The pixel size is compared as well, so moving to a screen with another pixel ratio rebuilds
    // the layer even when the logical size is the same.
    const bool sameLayer = !layer_.isNull() && size_ == size && layer_.size() == pixels;
    qsizetype from = 0;
    if (sameLayer && strokes.strokes.isSharedWith(painted_)) {
        from = strokes.strokes.size();
    } else if (sameLayer && onlyGrew(painted_, strokes.strokes)) {
        from = painted_.size();
    } else {
        layer_ = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        // Has to be set before a painter opens on the layer: strokes can then be placed in logical
        // coordinates, and the image is later drawn at its logical size.
        layer_.setDevicePixelRatio(devicePixelRatio);
        // A new QImage holds uninitialised pixels, so it must be cleared before strokes are
        // blended in.
        layer_.fill(Qt::transparent);
    }
    if (from < strokes.strokes.size()) {
        // This painter closes at the end of the block, before the layer is drawn to the target.
        QPainter layer(&layer_);
        layer.setRenderHint(QPainter::Antialiasing);
        for (qsizetype i = from; i < strokes.strokes.size(); ++i) {
            paintStroke(layer, strokes.strokes.at(i), size);
        }
        lastRasterised_ = strokes.strokes.size() - from;
    }
    // Shares the list's data instead of copying the strokes. Holding this reference also means
    // that a later change to the caller's list detaches it, so isSharedWith() above sees the
    // difference.
    painted_ = strokes.strokes;
    size_ = size;
    painter.drawImage(QPointF(0, 0), layer_);
}

void LiveStrokePainter::paint(QPainter& painter, QSizeF size) const {
    // Both a missing pointer and an empty optional mean that no stroke is in progress. The
    // optional belongs to someone else and must outlive this painter.
    if (!liveStroke || !*liveStroke || !drawable(size)) {
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    paintStroke(painter, **liveStroke, size);
    painter.restore();
}

void paintOverlays(QPainter& painter, QSizeF size, const QList<ImageMarkupOverlay>& overlays,
                   std::optional<int> selected, const QHash<QString, QImage>& stickers) {
    if (!drawable(size)) {
        return;
    }
    painter.save();
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform |
                           QPainter::TextAntialiasing);
    // The selection is painted inside the loop, so overlays later in the list cover its frame. A
    // selected index outside the list matches nothing.
    for (qsizetype i = 0; i < overlays.size(); ++i) {
        const ImageMarkupOverlay& overlay = overlays.at(i);
        painter.save();
        // Cuts the overlay off at the canvas edge. The inner restore lifts this clip before the
        // selection is painted.
        painter.setClipRect(QRectF(QPointF(0, 0), size), Qt::IntersectClip);
        if (const auto* text = std::get_if<TextOverlay>(&overlay)) {
            const LaidOutText laid = layoutOverlay(*text, size);
            const QPointF centre = scaled(text->position, size);
            // The position is the centre of the text, so half the laid-out size is taken off to
            // get the corner.
            const QPointF topLeft(centre.x() - laid.size().width() / 2,
                                  centre.y() - laid.size().height() / 2);
            laid.draw(painter, topLeft, text->color);
        } else {
            // Throws if the overlay holds neither text nor a sticker, so a new kind of overlay
            // needs its own branch before this one.
            const auto& sticker = std::get<StickerOverlay>(overlay);
            if (const auto found = stickers.constFind(sticker.asset); found != stickers.cend()) {
                painter.drawImage(overlayBounds(overlay, size), *found);
            }
        }
        painter.restore();
        if (selected && *selected == i) {
            paintSelection(painter, overlay, size);
        }
    }
    painter.restore();
}

void ImageMarkupOverlayPainter::paint(QPainter& painter, QSizeF size) const {
    // Used when there is no sticker set: text overlays are still drawn and stickers are skipped.
    static const QHash<QString, QImage> none;
    paintOverlays(painter, size, overlays, selected, stickers ? stickers->images() : none);
}

// The crop is already in pixels, so the canvas size is not needed.
void CropOverlayPainter::paint(QPainter& painter, QSizeF) const {
    const double l = crop.left();
    const double t = crop.top();
    const double r = crop.right();
    const double b = crop.bottom();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(blackAt(0.4), 2.5));
    painter.drawRect(crop);
    painter.setPen(QPen(Qt::white, 1.5));
    painter.drawRect(crop);

    painter.setPen(QPen(whiteAt(0.35), 1));
    for (int i = 1; i <= 2; ++i) {
        // For a crop from 10 to 310 the inner lines fall at 110 and 210.
        const double x = l + (r - l) * i / 3;
        const double y = t + (b - t) * i / 3;
        painter.drawLine(QPointF(x, t), QPointF(x, b));
        painter.drawLine(QPointF(l, y), QPointF(r, y));
    }

    // Arms are 22 pixels long, or half the shorter side when that is less. A side of 30 gives 15,
    // so arms from opposite corners meet without overlapping.
    const double g = std::min(std::min(r - l, b - t) / 2, 22.0);
    // The inset is half the 3 px white pen, which puts the outer edge of the grips on the crop's
    // edge.
    const double il = l + 1.5;
    const double it = t + 1.5;
    const double ir = r - 1.5;
    const double ib = b - 1.5;
    const double midX = (l + r) / 2;
    const double midY = (t + b) / 2;
    QPainterPath grips;
    const auto segment = [&grips](QPointF from, QPointF to) {
        grips.moveTo(from);
        grips.lineTo(to);
    };
    segment({il, it}, {il + g, it});
    segment({il, it}, {il, it + g});
    segment({ir, it}, {ir - g, it});
    segment({ir, it}, {ir, it + g});
    segment({il, ib}, {il + g, ib});
    segment({il, ib}, {il, ib - g});
    segment({ir, ib}, {ir - g, ib});
    segment({ir, ib}, {ir, ib - g});
    segment({midX - g / 2, it}, {midX + g / 2, it});
    segment({midX - g / 2, ib}, {midX + g / 2, ib});
    segment({il, midY - g / 2}, {il, midY + g / 2});
    segment({ir, midY - g / 2}, {ir, midY + g / 2});
    painter.setPen(QPen(blackAt(0.4), 4));
    painter.drawPath(grips);
    painter.setPen(QPen(Qt::white, 3));
    painter.drawPath(grips);
    painter.restore();
}

// Each corner is clamped by itself, so a grip stays reachable when the overlay runs off the
// canvas: a corner at (-20, 50) gets its grip at (5, 50), away from the frame's own corner.
std::array<QPointF, 4> handleCentresFor(const ImageMarkupOverlay& overlay, QSizeF size) {
    const QRectF box = grownBox(overlay, size);
    return {clampToBox(box.topLeft(), size), clampToBox(box.topRight(), size),
            clampToBox(box.bottomLeft(), size), clampToBox(box.bottomRight(), size)};
}

// On a 400 by 300 canvas a corner at (200, 100) puts the badge at (231, 62); a corner at (200, 20)
// would give y = -18, which is raised to 15.
QPointF removeBadgeCentreFor(const ImageMarkupOverlay& overlay, QSizeF size) {
    return clampBadge(grownBox(overlay, size).topRight() + QPointF(31, -38), size);
}

QPointF confirmBadgeCentreFor(const ImageMarkupOverlay& overlay, QSizeF size) {
    return clampBadge(grownBox(overlay, size).bottomRight() + QPointF(31, 38), size);
}

// The margin of 5 is half a grip's side, so the square drawn around the point still fits on the
// canvas.
QPointF clampToBox(QPointF point, QSizeF size) {
    return {clampUp(point.x(), 5, size.width() - 5), clampUp(point.y(), 5, size.height() - 5)};
}

// The margin equals the badge radius, so the disc touches the edge instead of being cut.
QPointF clampBadge(QPointF point, QSizeF size) {
    return {clampUp(point.x(), kBadgeRadius, size.width() - kBadgeRadius),
            clampUp(point.y(), kBadgeRadius, size.height() - kBadgeRadius)};
}
