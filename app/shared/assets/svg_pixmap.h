#pragma once

#include <QColor>
#include <QPixmap>
#include <QString>

// Draws an SVG asset into a pixmap, optionally painted over in one colour
// (for one-colour icons). A null pixmap when the asset cannot be read.
class SvgPixmap {
public:
    static QPixmap render(const QString& assetPath, const QSize& size, qreal devicePixelRatio,
                          const QColor& tint = QColor());
};
