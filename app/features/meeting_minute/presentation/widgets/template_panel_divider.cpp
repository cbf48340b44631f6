/*
 * Fills a widget fixed at one pixel wide and free to grow in height with the divider colour,
 * looked up at each paint.
 */
#include "features/meeting_minute/presentation/widgets/template_panel_divider.h"

#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"

#include <QPainter>

TemplatePanelDivider::TemplatePanelDivider(QWidget* parent) : QWidget(parent) {
    setFixedWidth(1);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
}

void TemplatePanelDivider::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), appColors(this).divider);
}
