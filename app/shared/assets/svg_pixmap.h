#pragma once

#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QString>

// Draws an SVG asset into a pixmap, optionally painted over in one colour
// (for one-colour icons). A null pixmap when the asset cannot be read.
class SvgPixmap {
public:
    static QPixmap render(const QString& assetPath, const QSize& size, qreal devicePixelRatio,
                          const QColor& tint = QColor());
    // The asset centred in a side × side square with its proportions kept, as
    // an alpha mask for tiled glyphs. A null image when it cannot be read.
    static QImage glyph(const QString& assetPath, int side);
    // The colour replaces the image's own, keeping its shape (alpha).
    static QImage tinted(const QImage& mask, const QColor& color);
};
