/*
 * Hands a decoration's settings and a box to DottedBorderPainter for drawing. The box painter
 * works on its own copy, so later changes to the decoration don't reach it.
 */
#include "common_widget/decor/dotted_border_decoration.h"

#include "common_widget/decor/dotted_border_painter.h"

#include <QRectF>

std::unique_ptr<DottedBorderBoxPainter> DottedBorderDecoration::createBoxPainter() const {
    return std::make_unique<DottedBorderBoxPainter>(*this);
}

DottedBorderBoxPainter::DottedBorderBoxPainter(const DottedBorderDecoration& decoration)
    : decoration_(decoration) {
}

void DottedBorderBoxPainter::paint(QPainter& painter, const QPointF& offset,
                                   std::optional<QSizeF> size) const {
    // The negated comparisons also turn away NaN, which a test with `<= 0` would let through.
    if (!size || !(size->width() > 0) || !(size->height() > 0)) {
        return;
    }
    const DottedBorderDecoration& d = decoration_;
    DottedBorderPainter::paintOutline(painter, QRectF(offset, *size), d.color, d.strokeWidth,
                                      d.radius, d.dashLength, d.gapLength);
}
