/*
 * Paints one navigation row and reports the sizes its layout needs. The look and the selected flag
 * together choose the label's font, the fill and the content colour, and the icon shares that
 * colour while tinting is on. Measuring and painting both take the font from labelFont(), so the
 * hint fits what is drawn. Hover, selection and tint changes only schedule a repaint; a font
 * change also renews the geometry.
 */
#include "features/settings/presentation/widgets/settings_nav_button.h"

#include "common_widget/common_svg.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/settings_texts.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"

#include <QEvent>
#include <QPainter>

#include <utility>

namespace {

// In the rail look this is the selected row's fill in the dark theme, at a quarter opacity, and
// its icon and label colour in the light one.
constexpr QRgb kSettingsNavBrand = 0xFF2437E0;

} // namespace

SettingsNavButton::SettingsNavButton(QString iconPath, const QString& label, Look look,
                                     QWidget* parent)
    : QAbstractButton(parent), iconPath_(std::move(iconPath)), look_(look) {
    setObjectName(QStringLiteral("settingsNavButton"));
    setText(label);
    setAccessibleName(label);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void SettingsNavButton::setSelected(bool selected) {
    // Setting the same value again does nothing, which spares a repaint and a repeated
    // accessibility change.
    if (selected_ != selected) {
        selected_ = selected;
        // Screen readers say which entry is shown.
        setAccessibleDescription(
            selected ? AppLocalizations::orEnglish(this).settingsTexts().settings_selected()
                     : QString());
        update();
    }
}

void SettingsNavButton::setTintIcon(bool tint) {
    tintIcon_ = tint;
    update();
}

QFont SettingsNavButton::labelFont() const {
    const AppTextTheme& text = appTextTheme(this);
    if (look_ == Look::rail) {
        return withTextStyle(font(), selected_ ? text.bodyMediumSemiBold : text.labelLarge);
    }
    return withTextStyle(font(), selected_ ? text.bodyMediumSemiBold : text.bodyMedium);
}

QSize SettingsNavButton::sizeHint() const {
    const QFontMetrics metrics(labelFont());
    // Adds left margin, icon, gap, text and right margin: a label 100 px wide gives 160. The
    // height is at least 44, so a 17 px font stays at 44 and a 28 px font gives 48.
    return {16 + 18 + 10 + metrics.horizontalAdvance(text()) + 16, qMax(44, metrics.height() + 20)};
}

QSize SettingsNavButton::minimumSizeHint() const {
    // Leaves the label out, so a layout may shrink the row to 60 px and the text is elided instead
    // of forcing the width.
    return {16 + 18 + 10 + 16, sizeHint().height()};
}

void SettingsNavButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled()) {
        painter.setOpacity(0.5);
    }
    const AppThemeData& theme = ThemeController::themeOf(this);
    const bool dark = theme.brightness == AppBrightness::dark;
    QColor content = theme.colorScheme.onSurfaceVariant();
    // Stays invalid unless the row is selected. The isValid() test further down relies on this: a
    // selected row gets its fill, and only an unselected one can show the hover tint.
    QColor fill;
    if (look_ == Look::rail) {
        if (selected_) {
            fill = dark ? QColor(kSettingsNavBrand) : QColor(0xFFEBEDFF);
            if (dark) {
                fill.setAlphaF(0.25);
            }
            content = dark ? QColor(Qt::white) : QColor(kSettingsNavBrand);
        }
    } else if (selected_) {
        fill = dark ? theme.colorScheme.onSurface : theme.colors.brandTintBg;
        if (dark) {
            fill.setAlphaF(0.08);
        }
        content = theme.colors.brandText;
    }
    const QRectF box = QRectF(rect()).adjusted(4, 2, -4, -2);
    if (fill.isValid()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(box, 8, 8);
    } else if (underMouse() && isEnabled()) {
        QColor hover = theme.colorScheme.onSurface;
        hover.setAlphaF(0.05);
        painter.setPen(Qt::NoPen);
        painter.setBrush(hover);
        painter.drawRoundedRect(box, 8, 8);
    }
    // The ring is drawn after the fill and without a brush, so it frames a selected or hovered row
    // without covering its tint.
    if (hasFocus()) {
        QPen ring(theme.colors.accent, 1.5);
        painter.setPen(ring);
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(box, 8, 8);
    }
    const QRectF iconRect(16, (height() - 18) / 2.0, 18, 18);
    CommonSvg::paint(painter, iconRect, iconPath_, tintIcon_ ? content : QColor());
    painter.setPen(content);
    painter.setFont(labelFont());
    // The icon ends at 34, the label starts at 44, and the 26 taken off is the 10 px gap plus the
    // 16 px right margin. A row 160 wide leaves 100 for the text, the same sum as in sizeHint().
    const QRectF label(iconRect.right() + 10, 0, width() - iconRect.right() - 26, height());
    painter.drawText(label, Qt::AlignVCenter | Qt::AlignLeft,
                     painter.fontMetrics().elidedText(text(), Qt::ElideRight, int(label.width())));
}

void SettingsNavButton::enterEvent(QEnterEvent* event) {
    QAbstractButton::enterEvent(event);
    update();
}

void SettingsNavButton::leaveEvent(QEvent* event) {
    QAbstractButton::leaveEvent(event);
    update();
}

void SettingsNavButton::changeEvent(QEvent* event) {
    QAbstractButton::changeEvent(event);
    // Both size hints depend on the font, so the layout has to ask for them again.
    if (event->type() == QEvent::FontChange) {
        updateGeometry();
    }
}
