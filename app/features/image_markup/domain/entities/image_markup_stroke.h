#pragma once

#include <QList>
#include <QPointF>
#include <QRgb>

// One pen stroke: normalised points in drawing order, its colour and its width as a
// fraction of the shown image's width.
struct ImageMarkupStroke {
    QList<QPointF> points;
    QRgb color = 0xFFFF0A01;
    double width = 0;

    // A copy with the point appended.
    ImageMarkupStroke plus(QPointF point) const {
        ImageMarkupStroke next = *this;
        next.points.append(point);
        return next;
    }

    bool operator==(const ImageMarkupStroke&) const = default;
};
