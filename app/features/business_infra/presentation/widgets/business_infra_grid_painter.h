#pragma once

#include <QColor>
#include <QSizeF>
#include <QTransform>

class QPainter;

// The background grid in world coordinates: lines every 104 units and dots at a pitch that
// keeps them at least 12 px apart, fading out as the view zooms far out.
class BusinessInfraGridPainter {
public:
    static constexpr double fadeEndScale = 0.5;
    static constexpr double fadeStartScale = 0.25;
    static constexpr double kLineSpacing = 104;
    static constexpr double kDotPitch = 26;

    // `view` maps world to viewport points.
    BusinessInfraGridPainter(QTransform view, QSizeF viewportSize, QColor dotColor,
                             QColor lineColor);

    // 0 at scale 0.25 and below (nothing is drawn), 1 from 0.5 up.
    static double fadeFor(double scale);
    // 26, doubled while it would be under 12 px on screen.
    static double dotPitchFor(double scale);
    // The theme's base colour at the grid's opacities.
    static QColor dotColorFor(QColor base, bool dark);
    static QColor lineColorFor(QColor base);

    // `painter` draws in world coordinates (the view already applied).
    void paint(QPainter& painter) const;
    bool shouldRepaint(const BusinessInfraGridPainter& old) const;

private:
    QTransform view_;
    QSizeF viewportSize_;
    QColor dotColor_;
    QColor lineColor_;
};
