#include "common_widget/buttons/copy_action_button.h"

#include "common_widget/buttons/ink_icon_button.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/theme_controller.h"

#include <QHBoxLayout>

namespace {

// The copy icon in the theme's brand colour, which follows the theme.
class CopyIconButton : public InkIconButton {
public:
    explicit CopyIconButton(QWidget* parent)
        : InkIconButton(QStringLiteral("assets/svgs/copy_icon.svg"), parent) {
        setCornerRadius(8);
        setIconSize(24);
        // 2 of padding around the icon.
        setBoxSize(QSizeF(28, 28));
    }

    QColor iconTint() const override { return appColors(this).brandText; }
};

} // namespace

CopyActionButton::CopyActionButton(std::function<void()> onCopy, const QString& tooltip,
                                   QWidget* parent)
    : QWidget(parent), button_(new CopyIconButton(this)) {
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addStretch(1);
    layout->addWidget(button_);
    button_->setOnTap(std::move(onCopy));
    setTooltip(tooltip);
}

void CopyActionButton::setTooltip(const QString& tooltip) {
    button_->setToolTip(tooltip);
    button_->setAccessibleName(tooltip);
}
