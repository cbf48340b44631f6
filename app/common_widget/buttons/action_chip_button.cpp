#include "common_widget/buttons/action_chip_button.h"

#include "shared/theme/theme_controller.h"

ActionChipButton::ActionChipButton(const QString& iconPath, const QString& tooltip,
                                   std::function<void()> onTap, const QColor& color,
                                   const QColor& fillColor, QWidget* parent)
    : InkIconButton(iconPath, parent), fillColor_(fillColor) {
    setCircular(true);
    setBoxSize(QSizeF(24, 24));
    setIconSize(14.5);
    setIconColor(color);
    setToolTip(tooltip);
    setAccessibleName(tooltip);
    setOnTap(std::move(onTap));
}

QColor ActionChipButton::fillColor() const {
    if (ThemeController::themeOf(this).isDark()) {
        QColor c = iconColor();
        c.setAlphaF(0.18f);
        return c;
    }
    return fillColor_;
}

QColor ActionChipButton::washColor() const {
    QColor c = iconColor();
    c.setAlphaF(0.12f);
    return c;
}
