/*
 * Builds a round icon button by wrapping an SVG in an ink well whose fixed square size and corner
 * radius make a circle.
 */
#include "common_widget/scaffold/scaffold_icon_button.h"

#include "common_widget/common_ink_well.h"
#include "common_widget/common_svg.h"

CommonInkWell* makeRoundIconButton(const QString& iconPath, const QString& name, qreal iconSize,
                                   int padding, std::function<void()> onTap, const QColor& tint) {
    auto* icon = new CommonSvg(iconPath, iconSize, iconSize, tint);
    icon->setUseThemeColor(!tint.isValid());
    auto* button = new CommonInkWell(icon, std::move(onTap));
    button->setPadding(QMargins(padding, padding, padding, padding));
    // An icon of 16 with padding 10 gives a side of 36 and a radius of 18.
    const int side = qRound(iconSize) + 2 * padding;
    button->setFixedSize(side, side);
    button->setBorderRadius(side / 2.0);
    button->setCursor(Qt::PointingHandCursor);
    // Tab reaches the button, but a click leaves the focus where it was.
    button->setFocusPolicy(Qt::TabFocus);
    button->setAccessibleName(name);
    button->setToolTip(name);
    return button;
}
