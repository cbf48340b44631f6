#pragma once

#include <QtGlobal>

class QPainter;
class QRectF;

// A soft drop shadow under a rounded card, as `rings` widening rings of black at
// `alpha`, shifted `drop` px down. Cheaper than a blur effect and crisp at any scale.
void paintElevationShadow(QPainter& painter, const QRectF& card, qreal radius, int rings, int drop,
                          int alpha);
