/*
 * Looks up the theme of the given widget on each call and picks the colour from it, so code that
 * asks again while painting picks up a changed theme.
 */
#include "features/ticket_template/presentation/widgets/ticket_template_colors.h"

#include "shared/theme/theme_controller.h"

namespace ticket_template_colors {

bool isDark(const QWidget* context) {
    return ThemeController::themeOf(context).isDark();
}

QColor accent(const QWidget* context) {
    const AppThemeData& theme = ThemeController::themeOf(context);
    return theme.isDark() ? theme.colorScheme.primary : QColor::fromRgba(0xFF2437E0);
}

QColor fieldBorder(const QWidget* context) {
    const AppThemeData& theme = ThemeController::themeOf(context);
    return theme.isDark() ? theme.colorScheme.outline() : QColor::fromRgba(0xFF1D2AA6);
}

} // namespace ticket_template_colors
