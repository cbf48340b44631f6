#include "common_widget/buttons/task_app_bar_action.h"

#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/theme_controller.h"

TaskAppBarAction::TaskAppBarAction(const QString& iconAsset, const QString& tooltip,
                                   std::function<void()> onPressed, QWidget* parent)
    : InkIconButton(iconAsset, tooltip, parent) {
    setIconSize(kIconSize);
    setBoxSize(QSizeF(40, 40));
    setCircular(true);
    setOnTap(std::move(onPressed));
    connect(&ThemeController::instance(), &ThemeController::themeChanged, this,
            [this] { update(); });
}

// The brand colour of the theme in effect, so a switch of theme recolours it.
QColor TaskAppBarAction::iconTint() const {
    return appColors(ThemeController::themeOf(this)).brandText;
}
