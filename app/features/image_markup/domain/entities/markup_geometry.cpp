/*
 * Works out where crops, text and stickers go on the image being edited. A crop gesture enters at
 * resizeCrop, which moves the dragged edges with resizeFree and, when a ratio is locked, hands
 * that result and the crop before the step to lockToShape. Crops are fractions of the image, so a
 * ratio in pixels is divided by the image's own aspect before it is used on them. Overlays work in
 * pixels: layoutOverlay breaks text into lines and centres them, and overlayBounds measures a text
 * by laying it out the same way, so box and painting agree.
 */
#include "features/image_markup/domain/entities/markup_geometry.h"

#include "utils/myanmar/myanmar_line_breaks.h"

#include <QPainter>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <cmath>

namespace {

// Lower limit for a divisor in lockToShape, so a free rectangle with no width or height does not
// divide by zero.
constexpr double kShapeFloor = 0.000001;
constexpr double kOverlayMinPx = 8;
constexpr double kOverlayLineHeight = 1.2;

// False for NaN and infinity as well as for zero and below, so a ratio that passes can be divided
// by.
bool positive(double value) {
    return std::isfinite(value) && value > 0;
}

double finiteOr(double value, double fallback) {
    return std::isfinite(value) ? value : fallback;
}

} // namespace

// A corner handle passes two of the four tests and a side handle one, so the edges that are not
// dragged stay exactly as they were. A step that is NaN or infinite counts as no movement on that
// axis.
MarkupRect resizeFree(const MarkupRect& crop, QPointF step, CropHandle handle) {
    const double dx = finiteOr(step.x(), 0);
    const double dy = finiteOr(step.y(), 0);
    MarkupRect next = crop;
    // Each upper (or lower) bound collapses onto the image's edge when the minimum span no
    // longer fits there, so the clamp always has a range.
    if (isLeftSide(handle)) {
        // With left 0.2, right 0.5 and dx 0.4 the edge would land on 0.6; the upper bound 0.5 -
        // 0.05 stops it at 0.45.
        next.left = std::clamp(crop.left + dx, 0.0, std::max(0.0, crop.right - kMinCropSpan));
    }
    if (isRightSide(handle)) {
        next.right = std::clamp(crop.right + dx, std::min(1.0, crop.left + kMinCropSpan), 1.0);
    }
    if (isTopSide(handle)) {
        next.top = std::clamp(crop.top + dy, 0.0, std::max(0.0, crop.bottom - kMinCropSpan));
    }
    if (isBottomSide(handle)) {
        next.bottom = std::clamp(crop.bottom + dy, std::min(1.0, crop.top + kMinCropSpan), 1.0);
    }
    return next;
}

// The ratio here is already normalised. Example with bottomRight and ratio 0.75: a crop 0.4 wide
// and 0.5 high is dragged to left 0.1, top 0.5, right 0.7, bottom 1. Width changed more, so h =
// 0.6 / 0.75 = 0.8, but only 0.5 is left below the top edge. The fit is 0.5 / 0.8 = 0.625, which
// gives 0.375 by 0.5 from the same top-left corner.
MarkupRect lockToShape(const MarkupRect& free, CropHandle handle, const MarkupRect& before,
                       double ratio) {
    const bool leftSide = isLeftSide(handle);
    const bool rightSide = isRightSide(handle);
    const bool topSide = isTopSide(handle);
    const bool bottomSide = isBottomSide(handle);
    // 1. Anchor: the edge opposite the handle, or the centre across a side handle.
    const double anchorX = leftSide ? free.right : rightSide ? free.left : free.centre().x();
    const double anchorY = topSide ? free.bottom : bottomSide ? free.top : free.centre().y();
    // 2. Leading dimension.
    double w = free.width();
    double h = free.height();
    if (isCorner(handle)) {
        const double widthChange = std::abs(w - before.width());
        const double heightChange = std::abs(h - before.height());
        // The axis the user moved further leads and the other follows; a tie goes to the width.
        if (widthChange >= heightChange) {
            h = w / ratio;
        } else {
            w = h * ratio;
        }
    } else if (handle == CropHandle::left || handle == CropHandle::right) {
        h = w / ratio;
    } else {
        w = h * ratio;
    }
    // 3. Room the shape has from its anchor.
    const double roomX = leftSide    ? anchorX
                         : rightSide ? 1 - anchorX
                                     : 2 * std::min(anchorX, 1 - anchorX);
    const double roomY = topSide      ? anchorY
                         : bottomSide ? 1 - anchorY
                                      : 2 * std::min(anchorY, 1 - anchorY);
    // 4. Shrink to fit.
    const double fit =
        std::min({roomX / std::max(w, kShapeFloor), roomY / std::max(h, kShapeFloor), 1.0});
    // One factor for both sides keeps the ratio while shrinking.
    w *= fit;
    h *= fit;
    // 5. Grow to the minimum span.
    const double grow = std::max(
        {kMinCropSpan / std::max(w, kShapeFloor), kMinCropSpan / std::max(h, kShapeFloor), 1.0});
    // The cap at 1 outranks the ratio: at 0.01 by 0.9 the factor is 5 and the height would be 4.5,
    // so it becomes 1 and the shape is no longer exact.
    w = std::min(w * grow, 1.0);
    h = std::min(h * grow, 1.0);
    // 6. Place against the anchor.
    double left = leftSide ? anchorX - w : rightSide ? anchorX : anchorX - w / 2;
    double top = topSide ? anchorY - h : bottomSide ? anchorY : anchorY - h / 2;
    // 7. Keep inside.
    if (left < 0) {
        // Growing may have pushed the shape over an edge. It is moved, not resized, and since
        // neither side exceeds 1 it fits after the move.
        left = 0;
    } else if (left + w > 1) {
        left -= left + w - 1;
    }
    if (top < 0) {
        top = 0;
    } else if (top + h > 1) {
        top -= top + h - 1;
    }
    return {left, top, left + w, top + h};
}

MarkupRect resizeCrop(const MarkupRect& crop, QPointF step, CropHandle handle,
                      std::optional<double> ratio, double imageAspect) {
    const MarkupRect free = resizeFree(crop, step, handle);
    if (ratio && positive(*ratio) && positive(imageAspect)) {
        // A 3:2 crop on an image twice as wide as high becomes 1.5 / 2 = 0.75: on 200 by 100
        // pixels, 0.75 of the width and the full height are 150 by 100.
        return lockToShape(free, handle, crop, *ratio / imageAspect);
    }
    return free;
}

MarkupRect fitAspect(double ratio, double imageAspect) {
    if (!positive(ratio) || !positive(imageAspect)) {
        return MarkupRect::full();
    }
    const double normalised = ratio / imageAspect;
    // One side always spans the image. A square on an image of aspect 0.5 gives 2, so the width is
    // 1 and the height 0.5; on aspect 2 it gives 0.5, so the width is 0.5 and the height 1.
    const double width = normalised >= 1 ? 1 : normalised;
    const double height = normalised >= 1 ? 1 / normalised : 1;
    const double left = (1 - width) / 2;
    const double top = (1 - height) / 2;
    return {left, top, left + width, top + height};
}

MarkupRect flipRectH(const MarkupRect& rect) {
    // The edges trade places so that left stays below right: 0.1 to 0.4 becomes 0.6 to 0.9.
    return {1 - rect.right, rect.top, 1 - rect.left, rect.bottom};
}

MarkupRect rotateRectCw(const MarkupRect& rect) {
    // Agrees with rotatePointCw: the old bottom-left corner becomes the new top-left. Edges 0.1,
    // 0.2, 0.5, 0.6 become 0.4, 0.1, 0.8, 0.5.
    return {1 - rect.bottom, rect.left, 1 - rect.top, rect.right};
}

// Defined here because the header only forward-declares QTextLayout, and the unique_ptr needs the
// full type to delete it.
LaidOutText::LaidOutText() = default;
LaidOutText::~LaidOutText() = default;
LaidOutText::LaidOutText(LaidOutText&&) noexcept = default;
LaidOutText& LaidOutText::operator=(LaidOutText&&) noexcept = default;

void LaidOutText::draw(QPainter& painter, QPointF topLeft, QRgb color) const {
    // A default-constructed or moved-from object has no layout and paints nothing.
    if (!layout_) {
        return;
    }
    painter.save();
    painter.setPen(QColor::fromRgba(color));
    layout_->draw(&painter, topLeft);
    painter.restore();
}

LaidOutText layoutOverlay(const TextOverlay& overlay, QSizeF size) {
    LaidOutText laid;
    const double width = finiteOr(size.width(), 0);
    const double fontPx = std::max(kOverlayMinPx, finiteOr(overlay.scale * width, 0));
    laid.font_.setPixelSize(std::max(1, static_cast<int>(std::lround(fontPx))));
    laid.layout_ = std::make_unique<QTextLayout>(overlay.text, laid.font_);
    QTextOption option(Qt::AlignLeft);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    laid.layout_->setTextOption(option);
    const double maxWidth = std::max(1.0, width * finiteOr(overlay.wrapFraction, 0));
    const double lineHeight = fontPx * kOverlayLineHeight;

    laid.layout_->beginLayout();
    QList<QTextLine> lines;
    double longest = 0;
    for (QTextLine line = laid.layout_->createLine(); line.isValid();
         line = laid.layout_->createLine()) {
        // The width must be set before the next createLine, because it decides where that next
        // line starts in the text.
        setLineWidthAtSyllables(line, overlay.text, maxWidth);
        longest = std::max(longest, line.naturalTextWidth());
        lines.append(line);
    }
    // Centred within the longest line; each line box 1.2 font sizes high, the glyphs in its
    // middle.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Positions wait for this second pass, as the longest line is known only once all are
        // broken; they must be set before endLayout.
        QTextLine& line = lines[i];
        const double inset = (lineHeight - line.height()) / 2;
        line.setPosition(QPointF((longest - line.naturalTextWidth()) / 2, i * lineHeight + inset));
    }
    laid.layout_->endLayout();
    laid.size_ = QSizeF(longest, lines.size() * lineHeight);
    return laid;
}

QRectF overlayBounds(const ImageMarkupOverlay& overlay, QSizeF size) {
    const QPointF position = overlayPosition(overlay);
    const QPointF centre(position.x() * size.width(), position.y() * size.height());
    QSizeF box;
    if (const auto* text = std::get_if<TextOverlay>(&overlay)) {
        box = layoutOverlay(*text, size).size();
    } else {
        const auto& sticker = std::get<StickerOverlay>(overlay);
        // A sticker's scale sets its height, though it is a fraction of the image's width; the
        // box's width then follows from the aspect.
        const double height = std::max(kOverlayMinPx, sticker.scale * size.width());
        box = QSizeF(height * sticker.aspect, height);
    }
    return QRectF(centre.x() - box.width() / 2, centre.y() - box.height() / 2, box.width(),
                  box.height());
}
