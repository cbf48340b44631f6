/*
 * Paints an amount and its unit as plain text on a shared baseline, without child labels. Both the
 * size hints and the painting go through the same font and width helpers, so measured and drawn
 * text agree. On each paint the amount's size is found again from the current width, while the
 * height stays that of the full-size amount.
 */
#include "features/deposit/presentation/offered/deposit_balance_amount_line.h"

#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

DepositBalanceAmountLine::DepositBalanceAmountLine(QString amount, QString unit, QWidget* parent)
    : QWidget(parent), amount_(std::move(amount)), unit_(std::move(unit)) {
    setObjectName(QStringLiteral("depositBalanceAmount"));
    setAccessibleName(amount_ + u' ' + unit_);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setMinimumWidth(0);
}

QSize DepositBalanceAmountLine::sizeHint() const {
    return {naturalWidth(amountSize), lineHeight()};
}

QSize DepositBalanceAmountLine::minimumSizeHint() const {
    return {0, lineHeight()};
}

void DepositBalanceAmountLine::paintEvent(QPaintEvent*) {
    const AppThemeData& theme = ThemeController::themeOf(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const int size = fittedSize(width());
    const QFont amountFont = fontAt(size);
    const QFont unitFont = fontAt(unitSize);
    const QFontMetricsF amountMetrics(amountFont);
    // Taken from the full-size font, not the fitted one, so the baseline stays put while the
    // amount shrinks.
    const double baseline = QFontMetricsF(fontAt(amountSize)).ascent();
    painter.setPen(theme.colors.balanceAmountText);
    painter.setFont(amountFont);
    painter.drawText(QPointF(0, baseline), amount_);
    painter.setPen(theme.colors.balanceCurrencyText);
    painter.setFont(unitFont);
    painter.drawText(QPointF(amountMetrics.horizontalAdvance(amount_) + 6, baseline), unit_);
}

QFont DepositBalanceAmountLine::fontAt(int size) const {
    return AppTheme::font(ThemeController::themeOf(this), AppTextStyle{size, 700, 1.2});
}

int DepositBalanceAmountLine::lineHeight() const {
    return int(std::ceil(QFontMetricsF(fontAt(amountSize)).height()));
}

int DepositBalanceAmountLine::naturalWidth(int size) const {
    // The 6 is the space paintEvent leaves before the unit and must match it there. Rounding up
    // keeps a fraction of a pixel from being cut.
    return int(std::ceil(QFontMetricsF(fontAt(size)).horizontalAdvance(amount_) + 6 +
                         QFontMetricsF(fontAt(unitSize)).horizontalAdvance(unit_)));
}

int DepositBalanceAmountLine::fittedSize(int width) const {
    int size = amountSize;
    // Only the amount gives way; the unit keeps its size. If 40 needs 300 px, 37 needs 282 and 36
    // needs 276, a width of 280 gives 36. Below 8 it stops, even if the text is still too wide.
    while (size > 8 && naturalWidth(size) > width) {
        --size;
    }
    return size;
}
