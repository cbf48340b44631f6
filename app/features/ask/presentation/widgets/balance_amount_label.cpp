#include "features/ask/presentation/widgets/balance_amount_label.h"

#include "l10n/app_localizations.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"
#include "utils/format/token_amount_formatter.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int kBalanceInfinityWidth = 22;
constexpr int kBalanceGap = 4;
const QString kBalanceSuffix = QStringLiteral(" Tk");

} // namespace

BalanceAmountLabel::BalanceAmountLabel(std::optional<qint64> quota, std::optional<qint64> remaining,
                                       QWidget* parent)
    : BalanceAmountLabel(quota, remaining, Style{}, parent) {
}

BalanceAmountLabel::BalanceAmountLabel(std::optional<qint64> quota, std::optional<qint64> remaining,
                                       Style style, QWidget* parent)
    : QWidget(parent), quota_(quota), remaining_(remaining), style_(style) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void BalanceAmountLabel::setBalance(std::optional<qint64> quota, std::optional<qint64> remaining) {
    quota_ = quota;
    remaining_ = remaining;
    updateGeometry();
    update();
}

QString BalanceAmountLabel::amountText() const {
    if (!quota_) {
        return AppLocalizations::orEnglish(this).ai_behavior_unlimited();
    }
    return TokenAmountFormatter::compact(remaining_.value_or(*quota_));
}

QString BalanceAmountLabel::shownText() const {
    return quota_ ? amountText() + kBalanceSuffix : amountText();
}

QFont BalanceAmountLabel::amountFont() const {
    return AppTheme::font(ThemeController::themeOf(this),
                          AppTextStyle{style_.amountSize, style_.amountWeight, 1.2});
}

QFont BalanceAmountLabel::suffixFont() const {
    return AppTheme::font(ThemeController::themeOf(this),
                          AppTextStyle{style_.suffixSize, style_.suffixWeight, 1.2});
}

QSize BalanceAmountLabel::sizeHint() const {
    const QFontMetrics amount(amountFont());
    const int height = amount.height() + 2;
    if (!quota_) {
        return {kBalanceInfinityWidth + kBalanceGap + amount.horizontalAdvance(amountText()),
                height};
    }
    const QFontMetrics suffix(suffixFont());
    return {amount.horizontalAdvance(amountText()) + suffix.horizontalAdvance(kBalanceSuffix),
            height};
}

void BalanceAmountLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const AppThemeData& theme = ThemeController::themeOf(this);
    const QColor color = theme.colorScheme.onSurface;
    const QFontMetrics amount(amountFont());
    const int baseline = (height() + amount.ascent() - amount.descent()) / 2;
    int x = 0;
    if (!quota_) {
        // The infinity mark: two loops drawn as one figure-eight path.
        const qreal cy = height() / 2.0;
        const qreal w = kBalanceInfinityWidth;
        const qreal h = 9;
        QPainterPath path;
        path.moveTo(w / 2, cy);
        path.cubicTo(w * 0.75, cy - h, w, cy - h / 2, w, cy);
        path.cubicTo(w, cy + h / 2, w * 0.75, cy + h, w / 2, cy);
        path.cubicTo(w * 0.25, cy - h, 0, cy - h / 2, 0, cy);
        path.cubicTo(0, cy + h / 2, w * 0.25, cy + h, w / 2, cy);
        QLinearGradient gradient(0, 0, w, 0);
        gradient.setColorAt(0, QColor::fromRgba(0xFF6A76E6));
        gradient.setColorAt(1, QColor::fromRgba(0xFF1D2AA6));
        painter.setPen(QPen(QBrush(gradient), 2.2, Qt::SolidLine, Qt::RoundCap));
        painter.drawPath(path.translated(1, 0));
        x = kBalanceInfinityWidth + kBalanceGap;
    }
    painter.setPen(color);
    painter.setFont(amountFont());
    painter.drawText(x, baseline, amountText());
    if (quota_) {
        x += amount.horizontalAdvance(amountText());
        painter.setFont(suffixFont());
        painter.setPen(theme.colorScheme.onSurfaceVariant());
        painter.drawText(x, baseline, kBalanceSuffix);
    }
}

void BalanceAmountLabel::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::PaletteChange) {
        updateGeometry();
        update();
    }
}
