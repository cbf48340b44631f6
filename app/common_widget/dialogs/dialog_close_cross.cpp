/*
 * Builds the close cross shared by the dialogs, a themed icon inside a padded, focusable tap area.
 * It comes with an empty tap handler, so the caller sets the action, accessible name and tooltip.
 */
#include "common_widget/dialogs/dialog_close_cross.h"

#include "common_widget/common_ink_well.h"
#include "common_widget/common_svg.h"

namespace {

constexpr int kCrossSize = 20;

} // namespace

CommonInkWell* makeDialogCloseCross(QWidget* parent) {
    auto* svg = new CommonSvg(QStringLiteral("assets/svgs/cross_icon.svg"), kCrossSize, kCrossSize);
    svg->setUseThemeColor(true);
    auto* cross = new CommonInkWell(svg, {}, parent);
    cross->setObjectName(QStringLiteral("DialogCloseCross"));
    cross->setBorderRadius(kCrossSize);
    cross->setPadding(QMargins(4, 4, 4, 4));
    cross->setCursor(Qt::PointingHandCursor);
    cross->setFocusPolicy(Qt::StrongFocus);
    return cross;
}
