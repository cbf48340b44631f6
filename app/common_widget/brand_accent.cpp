#include "common_widget/brand_accent.h"

#include "shared/theme/theme_controller.h"

QColor brandAccent(const QWidget* context, std::optional<QColor> color) {
    const QColor base = color.value_or(QColor::fromRgba(kBrandColor));
    if (base.rgba() == kBrandColor && ThemeController::themeOf(context).isDark()) {
        return QColor::fromRgba(kBrandColorDarkFill);
    }
    return base;
}
