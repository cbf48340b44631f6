#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QPixmap>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QTransform>

#include <memory>
#include <optional>
#include <vector>

// Glyphs placed between the stamp's texts. Compared by identity: a newly
// built list counts as a change even when its images are equal.
using WatermarkIcons = std::shared_ptr<const QList<QImage>>;

// What a stamp shows and how densely it repeats.
struct WatermarkParams {
    QString text;
    std::optional<QString> secondaryText;
    WatermarkIcons icons;
    // Unset: the theme's on-surface colour at 6 %.
    std::optional<QColor> color;
    // Multiplies the font size, the gap and the row step.
    qreal scale = 1;
    qreal fontSize = 12;
    qreal gap = 48;
    qreal rowSpacing = 28;
};

// Where the parts of one tile go, relative to the tile's origin (scaled).
struct WatermarkTileLayout {
    qreal fontSize = 0;
    qreal textWidth = 0;
    qreal textHeight = 0;
    qreal glyphSize = 0;
    qreal glyphX = 0;
    qreal secondX = 0;
    qreal tileWidth = 0;
    qreal columnStep = 0;
    qreal rowStep = 0;
};

// One tile: its row and column, its origin in the rotated frame and the glyph
// it shows (-1 for none).
struct WatermarkTile {
    int row = 0;
    int column = 0;
    QPointF origin;
    int glyph = -1;
};

// Paints the stamp: tiles in a brick pattern on rows rotated by kAngle about
// the centre of the area, clipped to the area. Each tile is rendered once
// into a pixmap (one per glyph) and then only blitted.
class WatermarkPainter {
public:
    // `color` is the colour in effect (the params' one or the theme default);
    // `font` gives the family, resized and set to medium weight here.
    WatermarkPainter(WatermarkParams params, const QColor& color, const QFont& font);

    const WatermarkParams& params() const { return params_; }
    QColor color() const { return color_; }
    const WatermarkTileLayout& layout() const { return layout_; }
    const QFont& font() const { return font_; }

    // Whether `this` paints differently from `old`.
    bool shouldRepaint(const WatermarkPainter& old) const;

    // Maps the rotated tile frame onto the area.
    static QTransform transform(const QSizeF& area);
    // The tiles that can touch `exposed` (the whole area when empty).
    std::vector<WatermarkTile> tiles(const QSizeF& area, const QRectF& exposed = QRectF()) const;
    void paint(QPainter& painter, const QSizeF& area, const QRectF& exposed = QRectF()) const;

    static constexpr qreal kAngle = -0.42;

private:
    const QPixmap& tilePixmap(int glyph, qreal devicePixelRatio) const;
    // Top of the tile picture relative to the text's top (a tall glyph may rise above).
    qreal tileTop() const;

    WatermarkParams params_;
    QColor color_;
    QFont font_;
    WatermarkTileLayout layout_;
    // Tinted glyphs, at their source size.
    QList<QImage> tintedGlyphs_;
    mutable QList<QPixmap> tileCache_;
    mutable qreal cacheRatio_ = 0;
};
