#include "common_widget/buttons/copy_action_button.h"

#include "common_widget/common_svg.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"

#include <QPainter>

namespace {

constexpr char kCopyIcon[] = "assets/svgs/copy_icon.svg";
constexpr qreal kCopyIconSide = 24;
// 2 of padding around the icon.
constexpr QSizeF kCopyBox(28, 28);

} // namespace

CopyActionButton::CopyActionButton(std::function<void()> onCopy, const QString& tooltip,
                                   QWidget* parent)
    : InkIconButton(QString::fromLatin1(kCopyIcon), parent) {
    setCornerRadius(8);
    setIconSize(kCopyIconSide);
    setBoxSize(kCopyBox);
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

QSize CopyActionButton::restingSize() {
    return kCopyBox.toSize();
}

void CopyActionButton::paintResting(QPainter& painter, const QRect& rect, const QWidget* host) {
    // As the button paints itself at rest: no fill, no wash, the tinted icon in the middle.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    CommonSvg::paint(painter, iconRectIn(boxRectIn(rect, kCopyBox), kCopyIconSide),
                     QString::fromLatin1(kCopyIcon), appColors(host).brandText);
    painter.restore();
}
