#pragma once

#include "features/image_markup/domain/entities/image_markup_overlay.h"
#include "features/image_markup/domain/entities/markup_enums.h"
#include "features/image_markup/domain/entities/markup_rect.h"

#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <memory>
#include <optional>

class QPainter;
class QTextLayout;

// Pure geometry of the markup editor; every rectangle and point is normalised to the
// shown image (0..1, after its turns and mirror).

// The smallest span of a crop on each axis.
inline constexpr double kMinCropSpan = 0.05;

// One step of a crop gesture: resized freely, then locked to `ratio` (width / height of
// the shape) when it and `imageAspect` (shown width / height) are both positive.
MarkupRect resizeCrop(const MarkupRect& crop, QPointF step, CropHandle handle,
                      std::optional<double> ratio, double imageAspect);
// Moves only the edges on the handle's sides, keeping every span at least kMinCropSpan.
// Next to an edge of the image, where that leaves no valid range, the edge stays at the
// image's edge instead: the crop never leaves the image.
MarkupRect resizeFree(const MarkupRect& crop, QPointF step, CropHandle handle);
// Gives `free` the normalised shape `ratio` (width / height), anchored at the edge or
// centre opposite the handle, shrunk to fit the image, grown to the minimum span and
// pushed back inside.
MarkupRect lockToShape(const MarkupRect& free, CropHandle handle, const MarkupRect& before,
                       double ratio);
// The largest centred crop of that shape; the full image when either is not positive.
MarkupRect fitAspect(double ratio, double imageAspect);
MarkupRect flipRectH(const MarkupRect& rect);
// The same region after the image turns a quarter clockwise.
MarkupRect rotateRectCw(const MarkupRect& rect);
// A point after a quarter turn clockwise, and after a mirror left to right.
inline QPointF rotatePointCw(QPointF point) {
    return {1 - point.y(), point.x()};
}
inline QPointF flipPointH(QPointF point) {
    return {1 - point.x(), point.y()};
}

// Text laid out for painting: centred lines at 1.2 times the font size, as wide as the
// longest line.
class LaidOutText {
public:
    LaidOutText();
    ~LaidOutText();
    LaidOutText(LaidOutText&&) noexcept;
    LaidOutText& operator=(LaidOutText&&) noexcept;

    QSizeF size() const { return size_; }
    const QFont& font() const { return font_; }
    // Paints in `color` with the text's top-left at `topLeft`.
    void draw(QPainter& painter, QPointF topLeft, QRgb color) const;

private:
    friend LaidOutText layoutOverlay(const TextOverlay&, QSizeF);

    std::unique_ptr<QTextLayout> layout_;
    QFont font_;
    QSizeF size_;
};

// The font is scale × width pixels (at least 8), wrapped at width × wrapFraction.
LaidOutText layoutOverlay(const TextOverlay& overlay, QSizeF size);
// The overlay's box in pixels of `size`, centred on its centre.
QRectF overlayBounds(const ImageMarkupOverlay& overlay, QSizeF size);
