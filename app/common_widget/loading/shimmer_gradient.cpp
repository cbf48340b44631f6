/*
 * Builds a moving highlight gradient and pours it into the shape of a mask on a copy, so the
 * caller's mask stays unchanged.
 */
#include "common_widget/loading/shimmer_gradient.h"

#include <QImage>
#include <QPainter>

QLinearGradient shimmerGradient(qreal t, const QRectF& bounds, const QColor& base,
                                const QColor& highlight) {
    const qreal w = bounds.width();
    // With left = 0 and w = 200, t = 0.5 puts the band at 0 to 200 and the highlight at x = 100; t
    // = 0 starts it at -200 and t = 1 at 200, both with the highlight outside.
    const qreal start = bounds.left() + (2 * t - 1) * w;
    const qreal y = bounds.top() + bounds.height() / 2;
    QLinearGradient gradient(QPointF(start, y), QPointF(start + w, y));
    gradient.setSpread(QGradient::PadSpread);
    gradient.setColorAt(0.25, base);
    gradient.setColorAt(0.5, highlight);
    gradient.setColorAt(0.75, base);
    return gradient;
}

void paintShimmer(QPainter& painter, const QRectF& bounds, const QImage& mask, qreal t,
                  const QColor& base, const QColor& highlight) {
    if (mask.isNull() || bounds.isEmpty()) {
        return;
    }
    QImage layer = mask.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    {
        QPainter p(&layer);
        // SourceIn keeps the gradient in proportion to the alpha already in the layer and drops
        // the mask's colour, so antialiased edges stay soft.
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        // The layer is in device pixels; the gradient is laid over its own bounds.
        const qreal dpr = layer.devicePixelRatio();
        const QRectF layerRect(0, 0, layer.width() / dpr, layer.height() / dpr);
        p.fillRect(layerRect, shimmerGradient(t, layerRect, base, highlight));
    }
    painter.drawImage(bounds, layer);
}
