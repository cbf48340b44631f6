#include "features/meeting_minute/presentation/widgets/meeting_minute_calendar_panel.h"

#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"

#include <QGraphicsDropShadowEffect>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {
constexpr qreal kCalendarPanelRadius = 6;
}

MeetingMinuteCalendarPanel::MeetingMinuteCalendarPanel(bool shadow, int padding, QWidget* parent)
    : QWidget(parent), layout_(new QVBoxLayout(this)), shadow_(shadow) {
    // The border stays visible around content that fills the panel.
    const int inset = qMax(1, padding);
    layout_->setContentsMargins(inset, inset, inset, inset);
    layout_->setSpacing(0);
    applyShadow();
    connect(&ThemeController::instance(), &ThemeController::themeChanged, this, [this] {
        applyShadow();
        update();
    });
}

void MeetingMinuteCalendarPanel::applyShadow() {
    if (!shadow_) {
        return;
    }
    auto* effect = qobject_cast<QGraphicsDropShadowEffect*>(graphicsEffect());
    if (!effect) {
        effect = new QGraphicsDropShadowEffect(this);
        effect->setBlurRadius(16);
        effect->setOffset(0, 2);
        setGraphicsEffect(effect);
    }
    QColor color = ThemeController::themeOf(this).colorScheme.primary;
    color.setAlphaF(0.10);
    effect->setColor(color);
}

void MeetingMinuteCalendarPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(appColors(this).divider, 1));
    painter.setBrush(ThemeController::themeOf(this).colorScheme.surface);
    painter.drawRoundedRect(box, kCalendarPanelRadius, kCalendarPanelRadius);
}
