/*
 * Draws a compact icon-and-label button whose look depends on two flags, active and primary, and
 * on hover and keyboard focus. The flags are resolved into one style at each paint, so the setters
 * only store a value and ask for a repaint. Size calculation and painting share the same font
 * function and padding constants; changing one without the other would clip or misplace the label.
 */
#include "features/business_infra/presentation/widgets/business_infra_action_button.h"

#include "shared/assets/svg_pixmap.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"

#include <QFontMetrics>
#include <QPainter>

namespace {

constexpr QRgb kActionBrand = 0xFF1D2AA6;
constexpr int kActionPadX = 10;
constexpr int kActionPadY = 7;
constexpr int kActionIcon = 15;
constexpr int kActionGap = 6;

// Takes the family from the widget's theme, then fixes size and weight. Measuring and drawing both
// call it, so the measured width is that of the drawn text.
QFont actionFont(const QWidget* widget) {
    QFont font = AppTheme::font(ThemeController::themeOf(widget), AppTextTheme().bodySmall);
    font.setPixelSize(12);
    font.setWeight(QFont::DemiBold);
    return font;
}

} // namespace

BusinessInfraActionButton::BusinessInfraActionButton(QString icon, const QString& label,
                                                     std::function<void()> onTap, QWidget* parent)
    : QAbstractButton(parent), icon_(std::move(icon)) {
    setText(label);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // An empty callback is allowed: the click then does nothing.
    connect(this, &QAbstractButton::clicked, this, [onTap = std::move(onTap)] {
        if (onTap) {
            onTap();
        }
    });
}

void BusinessInfraActionButton::setIsActive(bool active) {
    if (active_ != active) {
        active_ = active;
        update();
    }
}

void BusinessInfraActionButton::setIsPrimary(bool primary) {
    if (primary_ != primary) {
        primary_ = primary;
        update();
    }
}

BusinessInfraActionButton::Style BusinessInfraActionButton::styleFor(bool active, bool primary) {
    // Primary is tested first, so a button with both flags set is drawn as primary.
    return primary ? Style::primary : active ? Style::active : Style::plain;
}

BusinessInfraActionButton::Style BusinessInfraActionButton::style() const {
    return styleFor(active_, primary_);
}

QSize BusinessInfraActionButton::sizeHint() const {
    const QFontMetrics metrics(actionFont(this));
    const int textWidth = metrics.horizontalAdvance(text());
    // A label 50 pixels wide gives 20 + 15 + 6 + 50 + 2 = 93 pixels. The painted text rectangle is
    // then 93 - 20 - 15 - 6 + 2 = 54 wide, which leaves a little slack for the glyphs.
    return {2 * kActionPadX + kActionIcon + kActionGap + textWidth + 2,
            2 * kActionPadY + std::max(kActionIcon, metrics.height())};
}

void BusinessInfraActionButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const AppSemanticColors& colors = appColors(this);
    QColor fill = Qt::transparent;
    QColor border = colors.divider;
    QColor content = colors.mutedText;
    switch (style()) {
    case Style::primary:
        fill = QColor::fromRgba(kActionBrand);
        border = fill;
        content = Qt::white;
        break;
    case Style::active:
        content = colors.accent;
        // The alpha is set on copies of the accent, so the icon and text keep the full colour.
        fill = colors.accent;
        fill.setAlphaF(0.12F);
        border = colors.accent;
        border.setAlphaF(0.4F);
        break;
    case Style::plain:
        break;
    }
    if (underMouse() && style() == Style::plain) {
        fill = colors.accent;
        fill.setAlphaF(0.06F);
    }
    // The half-pixel inset keeps the one-pixel outline inside the widget.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(border, 1));
    painter.setBrush(fill);
    painter.drawRoundedRect(box, 8, 8);
    const int iconY = (height() - kActionIcon) / 2;
    painter.drawPixmap(
        QRect(kActionPadX, iconY, kActionIcon, kActionIcon),
        SvgPixmap::render(icon_, QSize(kActionIcon, kActionIcon), devicePixelRatioF(), content));
    painter.setFont(actionFont(this));
    painter.setPen(content);
    painter.drawText(QRect(kActionPadX + kActionIcon + kActionGap, 0,
                           width() - kActionPadX * 2 - kActionIcon - kActionGap + 2, height()),
                     Qt::AlignLeft | Qt::AlignVCenter, text());
    // Drawn last so that the focus ring lies over the normal border.
    if (hasFocus()) {
        painter.setPen(QPen(colors.accent, 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 8, 8);
    }
}
