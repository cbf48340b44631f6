#include "shared/company_switcher/menu_card_frame.h"

#include "common_widget/decor/elevation_shadow.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/theme_controller.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

MenuCardFrame::MenuCardFrame(QWidget* parent) : QWidget(parent), column_(new QVBoxLayout) {
    setObjectName(QStringLiteral("menuCardFrame"));
    // The route fills its content; only the card itself is opaque.
    QPalette clear = palette();
    clear.setColor(QPalette::Window, Qt::transparent);
    setPalette(clear);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(kShadow, kShadow, kShadow, kShadow);
    outer->setSpacing(0);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    outer->addLayout(column_);
    connect(&ThemeController::instance(), &ThemeController::themeChanged, this,
            qOverload<>(&QWidget::update));
}

void MenuCardFrame::paintEvent(QPaintEvent*) {
    const AppThemeData& theme = ThemeController::themeOf(this);
    const AppSemanticColors& colors = appColors(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF card = QRectF(rect()).adjusted(kShadow, kShadow, -kShadow, -kShadow);
    // Elevation 8.
    paintElevationShadow(painter, card, kRadius, kShadow, 2, theme.isDark() ? 16 : 7);
    QPainterPath surface;
    surface.addRoundedRect(card.adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
    painter.fillPath(surface, colors.menuBg);
    painter.setPen(QPen(colors.menuBorder, 1));
    painter.drawPath(surface);
}
