#include "common_widget/buttons/copy_action_button.h"

#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"

CopyActionButton::CopyActionButton(std::function<void()> onCopy, const QString& tooltip,
                                   QWidget* parent)
    : InkIconButton(QStringLiteral("assets/svgs/copy_icon.svg"), parent) {
    setCornerRadius(8);
    setIconSize(24);
    // 2 of padding around the icon.
    setBoxSize(QSizeF(28, 28));
    setOnTap(std::move(onCopy));
    setTooltip(tooltip);
}

void CopyActionButton::setTooltip(const QString& tooltip) {
    setToolTip(tooltip);
    setAccessibleName(tooltip);
}

// The brand colour follows the theme.
QColor CopyActionButton::iconTint() const {
    return appColors(this).brandText;
}
