/*
 * Draws the glyph of a custom field's kind with plain QPainter shapes. The static paint() works on
 * any painter and square a caller hands it, and paintEvent() uses it with the widget's own
 * rectangle and a theme colour, so both give the same shapes.
 */
#include "features/ticket_template/presentation/widgets/attribute_kind_glyph.h"

#include "features/ticket_template/presentation/widgets/ticket_template_colors.h"
#include "shared/theme/theme_controller.h"

#include <QPainter>
#include <QPainterPath>

AttributeKindGlyph::AttributeKindGlyph(TicketTemplateAttributeKind kind, QWidget* parent)
    : QWidget(parent), kind_(kind) {
    setFixedSize(kSide, kSide);
}

void AttributeKindGlyph::paint(QPainter& p, const QRectF& square, TicketTemplateAttributeKind kind,
                               const QColor& color) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(square.topLeft());
    // The shapes below use the coordinates of an 18-unit square. In a 36-pixel square the factor
    // is 2, so the 1.5 pen also becomes 3 pixels wide.
    p.scale(square.width() / kSide, square.height() / kSide);
    p.setPen(QPen(color, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    switch (kind) {
    case TicketTemplateAttributeKind::multipleChoice:
        p.drawEllipse(QRectF(2, 2, 14, 14));
        // The pen still strokes the dot, which makes it 7.5 units across rather than 6.
        p.setBrush(color);
        p.drawEllipse(QRectF(6, 6, 6, 6));
        break;
    case TicketTemplateAttributeKind::inputTextField:
        p.drawLine(QLineF(3, 5, 15, 5));
        p.drawLine(QLineF(3, 9, 15, 9));
        p.drawLine(QLineF(3, 13, 10, 13));
        break;
    case TicketTemplateAttributeKind::checkBox:
        p.drawRoundedRect(QRectF(2.5, 2.5, 13, 13), 2.5, 2.5);
        break;
    case TicketTemplateAttributeKind::dropdown: {
        QPainterPath arrow;
        arrow.moveTo(4, 7);
        arrow.lineTo(9, 12);
        arrow.lineTo(14, 7);
        p.drawPath(arrow);
        break;
    }
    }
    // Undoes the scale, pen and brush, so a caller's painter comes back as it was.
    p.restore();
}

void AttributeKindGlyph::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const AppThemeData& theme = ThemeController::themeOf(this);
    paint(p, QRectF(rect()), kind_,
          theme.isDark() ? theme.colorScheme.onSurface : ticket_template_colors::accent(this));
}
