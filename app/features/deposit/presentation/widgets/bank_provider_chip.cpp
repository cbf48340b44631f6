/*
 * Draws a selectable bank button whose height follows its width, because the account number may
 * wrap. heightForWidth() and paintEvent() share the same fonts, padding, glow margin and 2-pixel
 * gap, so a change to one of these must be made in both. Selection changes colours and the glow
 * but not the size.
 */
#include "features/deposit/presentation/widgets/bank_provider_chip.h"

#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {

constexpr QRgb kBankChipSelectedBorder = 0xFF5D4FE0;
constexpr QRgb kBankChipSelectedFillLight = 0xFFF0EEFE;
constexpr QRgb kBankChipBorderLight = 0xFFE6E7F0;
constexpr QRgb kBankChipFillLight = 0xFFFAFAFE;
constexpr QRgb kBankChipGlow = 0x1F6366F1; // 0xFF6366F1 at 12 %

} // namespace

BankProviderChip::BankProviderChip(const PaymentProvider& provider, QWidget* parent)
    : QAbstractButton(parent), provider_(provider) {
    setObjectName(QStringLiteral("bankChip_") + provider.id);
    setText(provider.name);
    setAccessibleName(provider.name);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

// A repaint is enough, with no new layout, because the glow margin is reserved even when the chip
// is not selected.
void BankProviderChip::setSelected(bool selected) {
    if (selected_ != selected) {
        selected_ = selected;
        update();
    }
}

QFont BankProviderChip::nameFont() const {
    return AppTheme::font(ThemeController::themeOf(this), AppTextStyle{13, 600, 1.2});
}

QFont BankProviderChip::accountFont() const {
    return AppTheme::font(ThemeController::themeOf(this), AppTextStyle{11, 400, 1.3});
}

// Adds up the same parts that paintEvent() stacks. A width of 206 leaves 206 - 6 - 27 = 173 for
// text, and the height is 33 plus the text lines, rounded up.
int BankProviderChip::heightForWidth(int width) const {
    const qreal inner = width - 2 * glow - 2 * padding;
    qreal height = QFontMetricsF(nameFont()).height();
    if (!provider_.accountNumber.isEmpty()) {
        // The 10000-high rectangle leaves room for the text to wrap, and the minimum width of 1
        // keeps the rectangle valid when the chip is 33 wide or less.
        height += 2 + QFontMetricsF(accountFont())
                          .boundingRect(QRectF(0, 0, qMax(1.0, inner), 10000), Qt::TextWordWrap,
                                        provider_.accountNumber)
                          .height();
    }
    return int(std::ceil(height + 2 * padding + 2 * glow));
}

QSize BankProviderChip::sizeHint() const {
    // Gives a 200-wide box plus 3 on each side for the glow, 206 in all.
    const int width = 200 + 2 * glow;
    return {width, heightForWidth(width)};
}

void BankProviderChip::paintEvent(QPaintEvent*) {
    const AppThemeData& theme = ThemeController::themeOf(this);
    const bool dark = theme.isDark();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(glow, glow, -glow, -glow);
    if (selected_) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgba(kBankChipGlow));
        // Grows the box back to the widget's full rectangle; the radius grows by the same 3, from
        // 5 to 8, to keep the corners concentric. It is painted first so that the box covers its
        // middle.
        painter.drawRoundedRect(box.adjusted(-glow, -glow, glow, glow), 5 + glow, 5 + glow);
    }
    const QColor border = selected_ ? QColor::fromRgba(kBankChipSelectedBorder)
                          : dark    ? theme.colorScheme.surfaceContainerHigh()
                                    : QColor::fromRgba(kBankChipBorderLight);
    const QColor fill =
        selected_ ? (dark ? theme.colorScheme.surfaceContainerHigh()
                          : QColor::fromRgba(kBankChipSelectedFillLight))
                  : (dark ? theme.colorScheme.surface : QColor::fromRgba(kBankChipFillLight));
    painter.setPen(QPen(border, 1));
    painter.setBrush(fill);
    // The half-pixel inset keeps the 1-wide outline inside the box instead of straddling its edge.
    painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
    const QRectF inner = box.adjusted(padding, padding, -padding, -padding);
    painter.setPen(theme.colorScheme.onSurface);
    painter.setFont(nameFont());
    const QFontMetricsF nameMetrics(nameFont());
    // A name too long for the inner width is cut with an ellipsis, which matches the single line
    // counted in heightForWidth().
    painter.drawText(QRectF(inner.left(), inner.top(), inner.width(), nameMetrics.height()),
                     Qt::AlignLeft | Qt::AlignVCenter,
                     nameMetrics.elidedText(provider_.name, Qt::ElideRight, inner.width()));
    if (!provider_.accountNumber.isEmpty()) {
        painter.setFont(accountFont());
        painter.setPen(theme.colors.mutedText);
        painter.drawText(QRectF(inner.left(), inner.top() + nameMetrics.height() + 2, inner.width(),
                                inner.height()),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, provider_.accountNumber);
    }
}
