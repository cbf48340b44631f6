/*
 * Fills nested rounded rectangles from the largest inwards; where translucent fills overlap the
 * black adds up, so the shadow darkens towards the card.
 */
#include "common_widget/decor/elevation_shadow.h"

#include <QColor>
#include <QPainter>
#include <QPainterPath>

void paintElevationShadow(QPainter& painter, const QRectF& card, qreal radius, int rings, int drop,
                          int alpha) {
    for (int i = rings; i >= 1; --i) {
        QPainterPath ring;
        ring.addRoundedRect(card.adjusted(-i, -i + drop, i, i + drop), radius + i, radius + i);
        painter.fillPath(ring, QColor(0, 0, 0, alpha));
    }
}
