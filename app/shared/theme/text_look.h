#pragma once

#include "shared/theme/app_theme.h"

#include <QColor>
#include <QFont>

class QWidget;

// Who a text is for; the theme in effect gives its colour.
enum class AppTextColorRole {
    onSurface,
    onSurfaceVariant,
    primary,
    error,
    brandText,
    mutedText,
    accent,
    success,
    hint,
};

// The type scale of the theme in effect at `context`.
const AppTextTheme& appTextTheme(const QWidget* context);
// The application's type scale, for fonts made where no widget is at hand.
const AppTextTheme& appTextTheme();

// `font` at the style's pixel size and weight; its family and the rest stay.
QFont withTextStyle(QFont font, const AppTextStyle& style);

// The widget's own font at the style's pixel size and weight.
void applyTextStyle(QWidget* widget, const AppTextStyle& style);

QColor textColor(const AppThemeData& theme, AppTextColorRole role);

// The widget's text (WindowText) in the role's colour of the theme in effect, set
// again when the theme changes unless the colour was replaced by other means since.
void applyTextColor(QWidget* widget, AppTextColorRole role);
