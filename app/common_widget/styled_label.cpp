/*
 * Builds a label whose font is worked out once, at creation, from the theme at `context`; nothing
 * here updates it if the theme changes later.
 */
#include "common_widget/styled_label.h"

#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"

#include <QLabel>

QLabel* styledLabel(const QString& text, const AppTextStyle& style, const QColor& color,
                    const QWidget* context, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setFont(AppTheme::font(ThemeController::themeOf(context), style));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}
