#pragma once

#include <QColor>
#include <QLinearGradient>
#include <QRectF>

class QImage;
class QPainter;

// The sweep of shimmering placeholders at controller value `t`: a horizontal
// gradient base → highlight → base at stops 0.25, 0.5, 0.75 over the band
// from x = (2t − 1)·w to x = 2t·w, padded outside it, so the content shows
// only the base colour at both ends of the period.
QLinearGradient shimmerGradient(qreal t, const QRectF& bounds, const QColor& base,
                                const QColor& highlight);

// Paints `mask` (content drawn opaque, any colour) at `bounds` with only the
// shimmer's colours showing where the mask is opaque.
void paintShimmer(QPainter& painter, const QRectF& bounds, const QImage& mask, qreal t,
                  const QColor& base, const QColor& highlight);
