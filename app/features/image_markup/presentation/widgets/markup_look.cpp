/*
 * Looks up the editor's colours in the theme of the given widget and measures how light a colour
 * is. Nothing is cached here, so a caller that stores a colour has to ask again when the theme
 * changes.
 */
#include "features/image_markup/presentation/widgets/markup_look.h"

#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"

#include <cmath>

QColor markupAccent(const QWidget* widget) {
    return appColors(widget).accent;
}

QColor markupPaleTint(const QWidget* widget) {
    return appColors(widget).brandTintBg;
}

QColor markupSurface(const QWidget* widget) {
    return ThemeController::themeOf(widget).colorScheme.surface;
}

QColor markupOnSurfaceVariant(const QWidget* widget) {
    return ThemeController::themeOf(widget).colorScheme.onSurfaceVariant();
}

QColor markupOutlineVariant(const QWidget* widget) {
    return ThemeController::themeOf(widget).colorScheme.outlineVariant();
}

bool markupIsDark(const QWidget* widget) {
    return ThemeController::themeOf(widget).isDark();
}

// Alpha is ignored. Each channel is made linear before weighting, so a middle grey of 128 gives
// about 0.22, not 0.5, and contrastOn() puts white on it.
double relativeLuminance(QRgb color) {
    const auto channel = [](int value) {
        const double c = value / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(color)) + 0.7152 * channel(qGreen(color)) +
           0.0722 * channel(qBlue(color));
}
