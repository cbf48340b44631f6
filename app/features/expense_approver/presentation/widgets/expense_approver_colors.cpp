/*
 * Picks the colours of these screens from the theme of the given widget. The theme is looked up on
 * each call, so a colour that a caller has stored does not follow a later theme change.
 */
#include "features/expense_approver/presentation/widgets/expense_approver_colors.h"

#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/theme_controller.h"

namespace expense_approver_colors {

bool isDark(const QWidget* context) {
    return ThemeController::themeOf(context).isDark();
}

QColor brand(const QWidget* context) {
    return appColors(context).brandText;
}

QColor lightBrand(const QWidget* context) {
    return appColors(context).brandTintBg;
}

// The light value needs its alpha byte: 0xFF979DD6 is opaque, while 0x979DD6 would be fully
// transparent. On a dark theme the argument is ignored.
QColor lightOr(const QWidget* context, QRgb light) {
    const AppThemeData& theme = ThemeController::themeOf(context);
    return theme.isDark() ? theme.colorScheme.surfaceContainerHigh() : QColor::fromRgba(light);
}

QColor softBorder(const QWidget* context) {
    return lightOr(context, 0xFF979DD6);
}

QColor muted(const QWidget* context) {
    return appColors(context).mutedText;
}

QColor surface(const QWidget* context) {
    return ThemeController::themeOf(context).colorScheme.surface;
}

QColor onSurface(const QWidget* context) {
    return ThemeController::themeOf(context).colorScheme.onSurface;
}

} // namespace expense_approver_colors
