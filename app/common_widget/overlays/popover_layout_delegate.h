#pragma once

#include "common_widget/overlays/tooltip_direction.h"

#include <QPoint>
#include <QRect>
#include <QSize>

// Places a pop-over's card next to its target inside the overlay: 8 from every
// overlay edge, 8 away from the target, on the preferred side when it fits
// and on the other side otherwise.
struct PopoverLayoutDelegate {
    static constexpr int kMargin = 8;
    static constexpr int kGap = 8;

    // The target in the overlay's coordinates.
    QRect target;
    TooltipDirection direction = TooltipDirection::up;
    QSize overlaySize;

    // The largest card the overlay takes (overlay less the margins).
    QSize maxChildSize() const;
    // Top-left corner of a card of `child` size.
    QPoint positionForChild(const QSize& child) const;
    bool shouldRelayout(const PopoverLayoutDelegate& old) const;
};
