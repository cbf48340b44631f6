/*
 * Paints a compass of one ring, a four-cornered needle and four tick marks, and wraps it in a
 * fixed-size widget that repaints when its colour changes.
 */
#include "features/photo_geotag/presentation/widgets/compass_glyph.h"

#include <QPainter>
#include <QPainterPath>

void paintCompassGlyph(const QRectF& rect, QPainter& painter, const QColor& color) {
    if (rect.width() <= 0 || rect.height() <= 0) {
        return;
    }
    // All lengths scale with the width alone: at 18 pixels one unit is 18 / 12.4, about 1.45
    // pixels, and the pen is about 1 pixel wide. The height is only checked for being positive.
    const double u = rect.width() / 12.4;
    const double x0 = rect.left() + 0.68315 * u;
    const double y0 = rect.top() + 0.68315 * u;
    const auto at = [&](double a, double b) { return QPointF(x0 + a * u, y0 + b * u); };
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(color, 0.70002 * u);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // With the 0.68315 offset the centre lies at 6.2 units, half of 12.4. The radius plus half the
    // pen makes 5.51683, so the ring's outer edge stays inside the rectangle.
    painter.drawEllipse(at(5.51683, 5.51683), 5.16682 * u, 5.16682 * u);
    QPainterPath needle;
    needle.moveTo(at(6.48754, 6.4882));
    needle.lineTo(at(7.94894, 3.07827));
    needle.lineTo(at(4.53901, 4.53967));
    needle.lineTo(at(3.07762, 7.94959));
    needle.closeSubpath();
    painter.drawPath(needle);
    painter.drawLine(at(5.51442, 0.35001), at(5.51442, 1.38337));
    painter.drawLine(at(5.51442, 9.65414), at(5.51442, 10.6875));
    painter.drawLine(at(0.35001, 5.51442), at(1.38337, 5.51442));
    painter.drawLine(at(9.65414, 5.51442), at(10.6875, 5.51442));
    painter.restore();
}

CompassGlyph::CompassGlyph(int size, QColor color, QWidget* parent)
    : QWidget(parent), size_(size), color_(std::move(color)) {
    setFixedSize(size_, size_);
    setAttribute(Qt::WA_TranslucentBackground);
}

void CompassGlyph::setColor(const QColor& color) {
    if (color != color_) {
        color_ = color;
        update();
    }
}

void CompassGlyph::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintCompassGlyph(QRectF(rect()), painter, color_);
}
