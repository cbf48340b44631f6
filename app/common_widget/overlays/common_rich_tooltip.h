#pragma once

#include "common_widget/overlays/hover_popover.h"

// A pop-over with any content over `child`, on hover and/or pinned by a tap
// (see HoverPopoverOptions).
class CommonRichTooltip : public HoverPopover {
    Q_OBJECT
public:
    CommonRichTooltip(QWidget* content, QWidget* child, const HoverPopoverOptions& options = {},
                      QWidget* parent = nullptr);
    // The content built when first needed.
    CommonRichTooltip(ContentFactory content, QWidget* child,
                      const HoverPopoverOptions& options = {}, QWidget* parent = nullptr);
};
