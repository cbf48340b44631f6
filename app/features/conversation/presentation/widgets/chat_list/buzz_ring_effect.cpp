/*
 * Turns an elapsed time in milliseconds into the motion of a buzzed row and paints it. The curve
 * functions map a progress value to an offset, an angle or a ring; the running time is reduced
 * modulo a period before it reaches them. No clock is kept here, so a frame depends just on the
 * arguments passed in. The frame fills its inside with the surface colour, so it has to be drawn
 * before the rings and the row's content.
 */
#include "features/conversation/presentation/widgets/chat_list/buzz_ring_effect.h"

#include "shared/assets/svg_pixmap.h"

#include <QEasingCurve>
#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>

#include <algorithm>
#include <cmath>

const NotifierProvider<ValueNotifier<bool>> reducedMotionProvider({.name = "reducedMotion"});

namespace BuzzRingEffect {

// The stops are spread evenly over 0..1. With 7 stops and x = 0.25, p is 1.5, so the result lies
// halfway between stops 1 and 2. An empty list gives 0, a single stop is returned as it is.
qreal interpolateStops(const QList<qreal>& stops, qreal x) {
    if (stops.size() < 2) {
        return stops.isEmpty() ? 0 : stops.first();
    }
    const qreal clamped = std::clamp<qreal>(x, 0, 1);
    const qreal p = clamped * qreal(stops.size() - 1);
    // At x = 1, p is the last index; holding k one below it keeps stops[k + 1] in range and makes
    // t = 1.
    const int k = std::clamp(int(std::floor(p)), 0, int(stops.size()) - 2);
    static const QEasingCurve easeInOut(QEasingCurve::InOutCubic);
    const qreal t = easeInOut.valueForProgress(p - k);
    return stops[k] + (stops[k + 1] - stops[k]) * t;
}

qreal shakeOffsetAt(qreal s) {
    if (s >= 0.2) {
        return 0;
    }
    static const QList<qreal> kShakeStops{0, -1, 1, -1, 1, -1, 1, -1, 1, -1, 0};
    return 4 * interpolateStops(kShakeStops, s / 0.2);
}

// x = 0.75 is a sixth of the way through the last 30 %, stop 1: the full -35 degrees,
// anticlockwise for QPainter.
qreal peckAngleAt(qreal x) {
    if (x < 0.7) {
        return 0;
    }
    static const QList<qreal> kPeckStops{0, 1, 0, 1, 0, 1, 0};
    return -35 * interpolateStops(kPeckStops, (x - 0.7) / 0.3);
}

Ring ringAt(int index, qreal v) {
    // The rings run a third of a cycle apart. fmod keeps the sign, so ring 1 at v = 0 gets -0.33,
    // which is raised to 0.67.
    qreal phase = std::fmod(v - qreal(index) / 3, 1.0);
    if (phase < 0) {
        phase += 1;
    }
    static const QEasingCurve easeOut(QEasingCurve::OutCubic);
    phase = easeOut.valueForProgress(phase);
    return {(1 - phase) * 0.6, 1 + 0.08 * phase};
}

QColor ringColor(bool dark) {
    return dark ? QColor(0xFF9D7CD8) : QColor::fromRgba(lightRingColor);
}

void paintFrame(QPainter* painter, const QRectF& rect, const QColor& surface, bool dark) {
    const QColor ring = ringColor(dark);
    painter->save();
    painter->setPen(Qt::NoPen);
    QColor shadow = ring;
    shadow.setAlphaF(0.10);
    // A soft shadow: two widening strokes stand in for the 3-px blur.
    for (int spread = 1; spread <= 3; ++spread) {
        QColor layer = shadow;
        layer.setAlphaF(shadow.alphaF() / spread);
        painter->setBrush(layer);
        painter->drawRoundedRect(rect.translated(0, 2).adjusted(-spread, -spread, spread, spread),
                                 cornerRadius + spread, cornerRadius + spread);
    }
    // The surface covers the shadow layers inside the frame. The half-pixel inset keeps the 1-px
    // border within the rectangle.
    painter->setBrush(surface);
    painter->setPen(QPen(ring, 1));
    painter->drawRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius, cornerRadius);
    painter->restore();
}

void paintRings(QPainter* painter, const QRectF& rect, bool dark, qint64 elapsedMs) {
    const qreal v = qreal(elapsedMs % ripplePeriodMs) / ripplePeriodMs;
    painter->save();
    painter->setBrush(Qt::NoBrush);
    for (int i = 0; i < 3; ++i) {
        const Ring ring = ringAt(i, v);
        QColor color = ringColor(dark);
        color.setAlphaF(ring.opacity);
        painter->setPen(QPen(color, 1.5));
        const QPointF centre = rect.center();
        const QSizeF size = rect.size() * ring.scale;
        painter->drawRoundedRect(
            QRectF(centre - QPointF(size.width() / 2, size.height() / 2), size), cornerRadius,
            cornerRadius);
    }
    painter->restore();
}

} // namespace BuzzRingEffect

namespace BuzzPeckingBird {

void paint(QPainter* painter, const QRectF& box, qint64 elapsedMs, bool still, qreal dpr) {
    const QString key = QStringLiteral("buzz-woodpecker:%1").arg(dpr);
    QPixmap bird;
    if (!QPixmapCache::find(key, &bird)) {
        bird = SvgPixmap::render(QString::fromLatin1(assetPath), QSize(birdSize, birdSize), dpr);
        QPixmapCache::insert(key, bird);
    }
    const QRectF target(box.center().x() - birdSize / 2.0, box.center().y() - birdSize / 2.0,
                        birdSize, birdSize);
    painter->save();
    if (!still) {
        // Tilted about its feet: the horizontal centre, 90 % of the way down.
        const QPointF feet(target.center().x(), target.top() + 0.9 * birdSize);
        const qreal x =
            qreal(elapsedMs % BuzzRingEffect::peckPeriodMs) / BuzzRingEffect::peckPeriodMs;
        // Moving the origin to the feet and back makes them the fixed point of the rotation.
        painter->translate(feet);
        painter->rotate(BuzzRingEffect::peckAngleAt(x));
        painter->translate(-feet);
    }
    painter->drawPixmap(target.toRect(), bird);
    painter->restore();
}

} // namespace BuzzPeckingBird
