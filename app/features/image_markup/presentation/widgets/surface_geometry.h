#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <cmath>

// Shared by the editing surfaces: the whole size may be zero or not finite (a widget not
// laid out yet), and then nothing of it reaches the editor's state.
inline bool isUsableSize(QSizeF size) {
    return std::isfinite(size.width()) && std::isfinite(size.height()) && size.width() > 0 &&
           size.height() > 0;
}

// A movement in pixels as a normalised step; zero for an unusable size.
inline QPointF normalisedStep(QPointF movement, QSizeF size) {
    if (!isUsableSize(size)) {
        return {};
    }
    return {movement.x() / size.width(), movement.y() / size.height()};
}

// Left and top inclusive, right and bottom exclusive.
inline bool containsHalfOpen(const QRectF& rect, QPointF point) {
    return point.x() >= rect.left() && point.x() < rect.right() && point.y() >= rect.top() &&
           point.y() < rect.bottom();
}
