#pragma once

#include <QColor>
#include <QRectF>

class QPainter;
class QPainterPath;

// A dashed rounded outline: dashes of `dashLength` separated by `gapLength`,
// walked along the outline from its start, following the corner arcs.
class DottedBorderPainter {
public:
    QColor color = Qt::black;
    qreal strokeWidth = 1;
    qreal dashLength = 4;
    qreal gapLength = 4;
    qreal radius = 8;

    // Outlines the whole of a `size` area from (0, 0).
    void paint(QPainter& painter, const QSizeF& size) const;

    // The dashes of `rect`'s outline with all corners of `radius`, as one path
    // of separate sub-paths. The last dash is cut at the end of the outline.
    static QPainterPath dashes(const QRectF& rect, qreal radius, qreal dashLength, qreal gapLength);
    // Strokes `dashes(...)` in `color` with `strokeWidth`.
    static void paintOutline(QPainter& painter, const QRectF& rect, const QColor& color,
                             qreal strokeWidth, qreal radius, qreal dashLength, qreal gapLength);
};
