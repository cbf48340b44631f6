/*
 * Paints a fixed-size dot from its selected flag and look, reading the theme colours at each
 * paint, so a theme change needs only a repaint.
 */
#include "features/notification/presentation/widgets/sound_radio_dot.h"

#include "common_widget/brand_accent.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/theme_controller.h"

#include <QPainter>

SoundRadioDot::SoundRadioDot(Look look, QWidget* parent) : QWidget(parent), look_(look) {
    setFixedSize(16, 16);
    connect(&ThemeController::instance(), &ThemeController::themeChanged, this,
            qOverload<>(&QWidget::update));
}

void SoundRadioDot::setSelected(bool selected) {
    // Setting the same state again schedules no repaint.
    if (selected_ != selected) {
        selected_ = selected;
        update();
    }
}

void SoundRadioDot::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const AppThemeData& theme = ThemeController::themeOf(this);
    // The pen is centred on the path, so the inset is half its 1.5 px width: the stroke runs from
    // 0 to 0.75 + 14.5 + 0.75 = 16.
    const QRectF box(0.75, 0.75, 14.5, 14.5);
    if (!selected_) {
        painter.setPen(QPen(theme.colorScheme.outline(), 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(box);
        return;
    }
    const bool brand = look_ == Look::brand;
    painter.setPen(Qt::NoPen);
    painter.setBrush(brand ? brandAccent(this) : appColors(this).accent);
    painter.drawEllipse(QRectF(0, 0, 16, 16));
    painter.setBrush(brand ? QColor(Qt::white) : theme.colorScheme.surface);
    // Leaves a 5 px ring around the 6 px centre.
    painter.drawEllipse(QRectF(5, 5, 6, 6));
}
