#include "common_widget/overlays/common_rich_tooltip.h"

CommonRichTooltip::CommonRichTooltip(QWidget* content, QWidget* child,
                                     const HoverPopoverOptions& options, QWidget* parent)
    : HoverPopover(child, content, options, parent) {
    setObjectName(QStringLiteral("CommonRichTooltip"));
}
