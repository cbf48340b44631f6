/*
 * Paints a rounded panel: a faint tint of the frame's red goes down first, then the dashed border
 * is drawn over it with the same corner radius.
 */
#include "features/profile/presentation/widgets/deletion_warning_frame.h"

#include "common_widget/decor/dotted_border_painter.h"

#include <QPainter>
#include <QPainterPath>

void DeletionWarningFrame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill(kRed);
    fill.setAlphaF(0.05);
    QPainterPath shape;
    // Each side gives up 0.6, half of the 1.2 stroke width.
    shape.addRoundedRect(QRectF(rect()).adjusted(0.6, 0.6, -0.6, -0.6), 12, 12);
    painter.fillPath(shape, fill);
    DottedBorderPainter border;
    border.color = QColor(kRed);
    border.strokeWidth = 1.2;
    border.dashLength = 6;
    border.gapLength = 4;
    border.radius = 12;
    border.paint(painter, size());
}
