/*
 * Places two wrapping labels side by side by hand instead of with a layout. The height calculation
 * and the placement split the width the same way, so the height reported to a parent layout fits
 * what is placed. New texts and resizes both end in the same placement step.
 */
#include "features/deposit/presentation/offered/deposit_detail_line.h"

#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"

#include <QFontMetrics>
#include <QLabel>

#include <algorithm>

DepositDetailLine::DepositDetailLine(const QString& label, const QString& value, QWidget* parent)
    : QWidget(parent), label_(new QLabel(label, this)),
      value_(new QLabel(value.isEmpty() ? QStringLiteral("-") : value, this)) {
    setObjectName(QStringLiteral("depositDetailLine"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    const AppThemeData& theme = ThemeController::themeOf(this);
    label_->setFont(AppTheme::font(theme, AppTextStyle{13, 400, 1.3}));
    label_->setWordWrap(true);
    QPalette muted = label_->palette();
    muted.setColor(QPalette::WindowText, theme.colors.mutedText);
    label_->setPalette(muted);
    value_->setFont(AppTheme::font(theme, AppTextStyle{13, 600, 1.3}));
    value_->setWordWrap(true);
    value_->setAlignment(Qt::AlignRight | Qt::AlignTop);
    value_->setTextInteractionFlags(Qt::TextSelectableByMouse);
}

void DepositDetailLine::setTexts(const QString& label, const QString& value) {
    label_->setText(label);
    value_->setText(value.isEmpty() ? QStringLiteral("-") : value);
    updateGeometry();
    // New texts may leave the size unchanged, in which case no resize event would come to place
    // the labels again.
    place(width());
}

int DepositDetailLine::heightForWidth(int width) const {
    // The gap comes off first: 360 gives (360 - 8) / 2 = 176. The floor of 1 keeps the label
    // widths positive when the line is narrower than the gap.
    const int half = std::max(1, (width - gap) / 2);
    return std::max(label_->heightForWidth(half), value_->heightForWidth(half));
}

QSize DepositDetailLine::sizeHint() const {
    // Height depends on width, so the hint needs some width to measure at; the real height comes
    // from heightForWidth.
    const int width = 360;
    return {width, heightForWidth(width)};
}

void DepositDetailLine::resizeEvent(QResizeEvent*) {
    place(width());
}

void DepositDetailLine::place(int width) {
    const int half = std::max(1, (width - gap) / 2);
    label_->setGeometry(0, 0, half, label_->heightForWidth(half));
    // Only as wide as its text, at most the half; it starts where the half starts.
    const int natural = QFontMetrics(value_->font()).horizontalAdvance(value_->text()) + 1;
    const int valueWidth = std::min(half, natural);
    // At 360 wide the value starts at x 184. A 50 px text gets a 51 px label there, so its right
    // alignment shows only once the text wraps.
    value_->setGeometry(width - half, 0, valueWidth, value_->heightForWidth(valueWidth));
}
