/*
 * Paints a rounded rectangle from a few stored values; each setter stores its value and schedules
 * a repaint. Fill and outline are independent, so a box can show either, both or neither.
 */
#include "features/ticket_template/presentation/widgets/ticket_template_outlined_box.h"

#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"

#include <QPainter>
#include <QPainterPath>

TicketTemplateOutlinedBox::TicketTemplateOutlinedBox(QWidget* parent, qreal radius)
    : QWidget(parent), radius_(radius) {
}

void TicketTemplateOutlinedBox::setFill(std::optional<QColor> fill) {
    fill_ = std::move(fill);
    update();
}

void TicketTemplateOutlinedBox::setBorderColor(std::optional<QColor> color) {
    border_ = std::move(color);
    update();
}

void TicketTemplateOutlinedBox::setBorderWidth(qreal width) {
    borderWidth_ = width;
    update();
}

void TicketTemplateOutlinedBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A stroke is centred on its path, so the path moves in by half the width: a border of 2 is
    // inset by 1 on each side and stays inside the widget.
    const qreal inset = borderWidth_ / 2;
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), radius_, radius_);
    if (fill_) {
        p.fillPath(path, *fill_);
    }
    if (borderWidth_ > 0) {
        const AppThemeData& theme = ThemeController::themeOf(this);
        QColor border = border_.value_or(theme.colorScheme.outlineVariant());
        // Only the theme's outline is faded; a colour set by the caller keeps its own alpha.
        if (!border_) {
            border.setAlphaF(theme.isDark() ? 0.5 : 0.35);
        }
        p.setPen(QPen(border, borderWidth_));
        p.drawPath(path);
    }
}
