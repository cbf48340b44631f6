/*
 * A HoverPopover with one text as its content, opened by hover and not by taps; the message is
 * kept in the TooltipText, not in this class.
 */
#include "common_widget/overlays/common_tooltip.h"

#include "common_widget/overlays/tooltip_text.h"

namespace {

HoverPopoverOptions tooltipOptions(TooltipDirection direction) {
    HoverPopoverOptions options;
    options.direction = direction;
    options.padding = QMargins(12, 8, 12, 8);
    options.tapToToggle = false;
    options.showOnHover = true;
    return options;
}

} // namespace

CommonTooltip::CommonTooltip(const QString& message, QWidget* child, TooltipDirection direction,
                             QWidget* parent)
    : HoverPopover(child, new TooltipText(message), tooltipOptions(direction), parent) {
    setObjectName(QStringLiteral("CommonTooltip"));
}

QString CommonTooltip::message() const {
    // The cast holds because the constructor passes a TooltipText as the content and nothing here
    // replaces it.
    return static_cast<TooltipText*>(content())->text();
}

void CommonTooltip::setMessage(const QString& message) {
    static_cast<TooltipText*>(content())->setText(message);
}
