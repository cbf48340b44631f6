/*
 * Both lookups return a reference to the theme's own colours field, not a copy.
 */
#include "shared/theme/app_colors_x.h"

#include "shared/theme/theme_controller.h"

const AppSemanticColors& appColors(const QWidget* context) {
    return ThemeController::themeOf(context).colors;
}

const AppSemanticColors& appColors(const AppThemeData& theme) {
    return theme.colors;
}
