/*
 * Measures one tile in the constructor, then works out where its copies fall and draws them from
 * cached pixmaps. paint() rotates the painter, asks tiles() for the origins near the exposed part
 * and blits tilePixmap() at each. Positions are computed in an unrotated frame, and transform()
 * links that frame to the area. A painter's parameters, colour and layout stay fixed after
 * construction; only the pixmap cache changes, even in const calls.
 */
#include "common_widget/watermark/watermark_painter.h"

#include "shared/assets/svg_pixmap.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

WatermarkPainter::WatermarkPainter(WatermarkParams params, const QColor& color, const QFont& font)
    : params_(std::move(params)), color_(color), font_(font) {
    const qreal s = params_.fontSize * params_.scale;
    // Fonts need a pixel size above zero, so a tiny scale still gives 1. The layout below uses the
    // unrounded size.
    font_.setPixelSize(qMax(1, qRound(s)));
    font_.setWeight(QFont::Medium);
    const QFontMetricsF metrics(font_);

    const bool hasGlyphs = params_.icons && !params_.icons->isEmpty();
    WatermarkTileLayout& l = layout_;
    l.fontSize = s;
    l.textWidth = metrics.horizontalAdvance(params_.text);
    l.textHeight = metrics.height();
    // With size 12, scale 1 and a text 100 wide, the glyph is 14.4 wide at 106 and the second text
    // starts at 126.4. If that text is 50 wide, the tile is 176.4 and, with a gap of 48, columns
    // repeat every 224.4. Without glyphs the second text moves up to 106.
    l.glyphSize = hasGlyphs ? 1.2 * s : 0;
    l.glyphX = l.textWidth + 0.5 * s;
    l.secondX = hasGlyphs ? l.glyphX + l.glyphSize + 0.5 * s : l.glyphX;
    if (params_.secondaryText) {
        l.tileWidth = l.secondX + metrics.horizontalAdvance(*params_.secondaryText);
    } else if (hasGlyphs) {
        l.tileWidth = l.glyphX + l.glyphSize;
    } else {
        l.tileWidth = l.textWidth;
    }
    l.columnStep = l.tileWidth + params_.gap * params_.scale;
    l.rowStep = params_.rowSpacing * params_.scale;

    if (hasGlyphs) {
        for (const QImage& glyph : *params_.icons) {
            tintedGlyphs_.append(SvgPixmap::tinted(glyph, color_));
        }
    }
}

// Compares the resolved colour, not the optional one in the parameters, so a theme change shows up
// here even when the parameters are equal.
bool WatermarkPainter::shouldRepaint(const WatermarkPainter& old) const {
    const WatermarkParams& a = params_;
    const WatermarkParams& b = old.params_;
    return a.text != b.text || a.secondaryText != b.secondaryText || color_ != old.color_ ||
           a.scale != b.scale || a.fontSize != b.fontSize || a.gap != b.gap ||
           a.rowSpacing != b.rowSpacing || a.icons.get() != b.icons.get();
}

QTransform WatermarkPainter::transform(const QSizeF& area) {
    QTransform t;
    // QTransform applies the last call first: a point is moved so the centre is the origin,
    // rotated, then moved back. The angle is about -24°, so rows climb to the right.
    t.translate(area.width() / 2, area.height() / 2);
    t.rotateRadians(kAngle);
    t.translate(-area.width() / 2, -area.height() / 2);
    return t;
}

std::vector<WatermarkTile> WatermarkPainter::tiles(const QSizeF& area,
                                                   const QRectF& exposed) const {
    std::vector<WatermarkTile> out;
    const qreal w = area.width();
    const qreal h = area.height();
    const WatermarkTileLayout& l = layout_;
    // Besides an empty area, this rejects steps that are not positive, which would divide by zero
    // or keep the loops below from ending.
    if (w <= 0 || h <= 0 || l.rowStep <= 0 || l.columnStep <= 0) {
        return out;
    }
    // The area's diagonal. Spreading tiles from -d to w + d and h + d covers the area at any
    // angle, as no point of it is farther than d / 2 from the centre.
    const qreal d = std::sqrt(w * w + h * h);

    // The exposed rectangle in the rotated frame, widened by one tile so
    // tiles that start outside it but reach into it are kept.
    QRectF bounds(-d, -d, w + 2 * d, h + 2 * d);
    if (!exposed.isEmpty()) {
        const QRectF mapped = transform(area).inverted().mapRect(exposed);
        bounds = bounds.intersected(
            mapped.adjusted(-l.columnStep, -l.rowStep - l.textHeight, l.columnStep, l.textHeight));
    }
    const int glyphCount = params_.icons ? int(params_.icons->size()) : 0;
    // Rows count from -d, not from the exposed part, so a tile keeps its place, shift and glyph
    // whichever part is repainted. With d = 500, a row step of 28 and bounds starting at 100, the
    // first row is floor(600 / 28) = 21, at y = 88.
    const int firstRow = qMax(0, int(std::floor((bounds.top() + d) / l.rowStep)));
    for (int row = firstRow;; ++row) {
        const qreal y = -d + row * l.rowStep;
        if (y >= h + d || y > bounds.bottom()) {
            break;
        }
        // Odd rows move by half a step, which makes the brick pattern. The first column below
        // subtracts the same shift to stay in line.
        const qreal shift = (row % 2 == 1) ? l.columnStep / 2 : 0;
        const int firstColumn =
            qMax(0, int(std::floor((bounds.left() + d - shift) / l.columnStep)));
        for (int column = firstColumn;; ++column) {
            const qreal x = -d + shift + column * l.columnStep;
            if (x >= w + d || x > bounds.right()) {
                break;
            }
            // Adding the row moves the glyph sequence on by one in each row: with eight glyphs,
            // row 3, column 7 shows glyph 10 % 8 = 2.
            out.push_back(
                {row, column, QPointF(x, y), glyphCount > 0 ? (row + column) % glyphCount : -1});
        }
    }
    return out;
}

qreal WatermarkPainter::tileTop() const {
    const qreal glyphTop = (layout_.textHeight - layout_.glyphSize) / 2;
    // A text 14 high with a glyph of 20 gives -3; a glyph lower than the text gives 0.
    return qMin<qreal>(0, glyphTop);
}

// Renders a tile on first use and returns a reference into the cache, good only until a call with
// another pixel ratio clears it.
const QPixmap& WatermarkPainter::tilePixmap(int glyph, qreal ratio) const {
    if (cacheRatio_ != ratio) {
        tileCache_.clear();
        cacheRatio_ = ratio;
    }
    const int variants = qMax(1, int(tintedGlyphs_.size()));
    if (tileCache_.isEmpty()) {
        tileCache_.resize(variants);
    }
    // tiles() gives -1 only when there are no glyphs, so the text-only tile never shares slot 0
    // with a glyph.
    const int slot = glyph < 0 ? 0 : glyph % variants;
    QPixmap& pixmap = tileCache_[slot];
    if (!pixmap.isNull()) {
        return pixmap;
    }
    const WatermarkTileLayout& l = layout_;
    const qreal top = tileTop();
    const qreal height = qMax(l.textHeight, l.glyphSize) - top;
    // Both sides are at least 1, since an empty pixmap would be null and could be neither painted
    // on nor recognised as cached.
    const QSize size(qMax(1, qCeil(l.tileWidth + 2)), qMax(1, qCeil(height + 2)));
    pixmap = QPixmap(size * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                           QPainter::SmoothPixmapTransform);
    // Moves everything down so that a glyph rising above the text is not cut off. paint() adds the
    // same top to the origin, which puts the text back in place.
    painter.translate(0, -top);
    painter.setFont(font_);
    painter.setPen(color_);
    const QFontMetricsF metrics(font_);
    // drawText() takes the baseline, so the ascent puts the top of the text at 0.
    painter.drawText(QPointF(0, metrics.ascent()), params_.text);
    if (glyph >= 0 && glyph < tintedGlyphs_.size()) {
        // Every glyph is drawn whole from the first glyph's rectangle.
        const QRectF source(QPointF(0, 0), tintedGlyphs_.first().size());
        const QRectF target(l.glyphX, (l.textHeight - l.glyphSize) / 2, l.glyphSize, l.glyphSize);
        painter.drawImage(target, tintedGlyphs_.at(glyph), source);
    }
    if (params_.secondaryText) {
        painter.drawText(QPointF(l.secondX, metrics.ascent()), *params_.secondaryText);
    }
    return pixmap;
}

void WatermarkPainter::paint(QPainter& painter, const QSizeF& area, const QRectF& exposed) const {
    if (area.isEmpty() ||
        (params_.text.isEmpty() && !params_.secondaryText && tintedGlyphs_.isEmpty())) {
        return;
    }
    painter.save();
    // Clips before rotating, so the clip follows the upright area. Intersecting keeps any clip the
    // caller has set.
    painter.setClipRect(QRectF(QPointF(0, 0), area), Qt::IntersectClip);
    // Combines with the painter's existing transform instead of replacing it.
    painter.setTransform(transform(area), true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Renders tiles at the target's own pixel ratio to keep them sharp on dense screens.
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const qreal top = tileTop();
    for (const WatermarkTile& tile : tiles(area, exposed)) {
        painter.drawPixmap(tile.origin + QPointF(0, top), tilePixmap(tile.glyph, ratio));
    }
    painter.restore();
}
