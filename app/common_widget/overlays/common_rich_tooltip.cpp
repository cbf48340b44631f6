/*
 * Two constructors pass the child, the options and either finished content or a factory for it on
 * to HoverPopover, which does all the showing and hiding; they add just an object name.
 */
#include "common_widget/overlays/common_rich_tooltip.h"

#include <utility>

CommonRichTooltip::CommonRichTooltip(QWidget* content, QWidget* child,
                                     const HoverPopoverOptions& options, QWidget* parent)
    : HoverPopover(child, content, options, parent) {
    setObjectName(QStringLiteral("CommonRichTooltip"));
}

CommonRichTooltip::CommonRichTooltip(ContentFactory content, QWidget* child,
                                     const HoverPopoverOptions& options, QWidget* parent)
    : HoverPopover(child, std::move(content), options, parent) {
    setObjectName(QStringLiteral("CommonRichTooltip"));
}
