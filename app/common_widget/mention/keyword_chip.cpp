/*
 * Draws a name on a rounded, filled background sized to fit it. The size hint and the painting use
 * the same font and spacing constants, so they must change together for the name to keep fitting.
 * Colours are chosen from the theme at each paint, which is why a theme change only requests a
 * repaint.
 */
#include "common_widget/mention/keyword_chip.h"

#include "shared/theme/app_colors.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {
// The margin lies outside the fill and keeps neighbouring chips apart; the padding lies between
// the fill's edge and the text.
constexpr int kKeywordMarginX = 1;
constexpr int kKeywordPadX = 8;
constexpr int kKeywordPadY = 4;
constexpr qreal kKeywordRadius = 5;
constexpr QRgb kKeywordLightFill = 0xFFD3D8FF;
constexpr QRgb kKeywordLightText = 0xFF1F2937;
} // namespace

KeywordChip::KeywordChip(const QString& name, QWidget* parent) : QWidget(parent), name_(name) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The name is painted by hand, so assistive tools can read it only from here.
    setAccessibleName(name);
    setToolTip(name);
    connect(&ThemeController::instance(), &ThemeController::themeChanged, this,
            qOverload<>(&QWidget::update));
}

QColor KeywordChip::backgroundColor() const {
    return ThemeController::themeOf(this).isDark() ? AppColors::mentionMeBgDark()
                                                   : QColor::fromRgba(kKeywordLightFill);
}

// Branches on the same dark check as backgroundColor(), so text and fill switch together.
QColor KeywordChip::textColor() const {
    return ThemeController::themeOf(this).isDark() ? QColor(Qt::white)
                                                   : QColor::fromRgba(kKeywordLightText);
}

QFont KeywordChip::nameFont() const {
    return AppTheme::font(ThemeController::themeOf(this), AppTextStyle{13, 500, 1.0});
}

QSize KeywordChip::sizeHint() const {
    const QFontMetricsF metrics(nameFont());
    // A name 40.2 wide and 16 high gives 2 * (1 + 8) + 41 = 59 by 16 + 2 * 4 = 24. Rounding up
    // avoids clipping the last letter.
    return {2 * (kKeywordMarginX + kKeywordPadX) +
                static_cast<int>(std::ceil(metrics.horizontalAdvance(name_))),
            static_cast<int>(std::ceil(metrics.height())) + 2 * kKeywordPadY};
}

void KeywordChip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Inset only at the sides; the fill uses the full height.
    const QRectF box = QRectF(rect()).adjusted(kKeywordMarginX, 0, -kKeywordMarginX, 0);
    painter.setPen(Qt::NoPen);
    painter.setBrush(backgroundColor());
    painter.drawRoundedRect(box, kKeywordRadius, kKeywordRadius);
    painter.setFont(nameFont());
    painter.setPen(textColor());
    painter.drawText(box.adjusted(kKeywordPadX, 0, -kKeywordPadX, 0),
                     Qt::AlignLeft | Qt::AlignVCenter, name_);
}
