/*
 * Pure arithmetic on the struct's fields: maxChildSize bounds the card, then positionForChild
 * centres it on the target, picks a side and forces the result inside the margins.
 */
#include "common_widget/overlays/popover_layout_delegate.h"

#include <algorithm>

QSize PopoverLayoutDelegate::maxChildSize() const {
    return {std::max(0, overlaySize.width() - 2 * kMargin),
            std::max(0, overlaySize.height() - 2 * kMargin)};
}

QPoint PopoverLayoutDelegate::positionForChild(const QSize& child) const {
    const int w = child.width();
    const int h = child.height();
    const int width = overlaySize.width();
    const int height = overlaySize.height();
    // QRect::right()/bottom() are inclusive; the edges proper are one further.
    const double centerX = target.x() + target.width() / 2.0;
    const int top = target.y();
    const int bottom = target.y() + target.height();

    const double rawX = centerX - w / 2.0;
    const int x = static_cast<int>(
        std::clamp(rawX, double(kMargin), double(std::max(kMargin, width - w - kMargin))));

    int y = 0;
    if (direction == TooltipDirection::up) {
        y = top - h - kGap;
        // With the target's top at 20 and a card 40 high, y is 20 - 40 - 8 = -28, so the card goes
        // below.
        if (y < kMargin) {
            y = bottom + kGap;
        }
    } else {
        y = bottom + kGap;
        if (y + h > height - kMargin) {
            y = top - h - kGap;
        }
    }
    // The other side is not tested, so when neither fits this clamp wins over the gap and the card
    // may cover the target.
    y = std::clamp(y, kMargin, std::max(kMargin, height - h - kMargin));
    return {x, y};
}

bool PopoverLayoutDelegate::shouldRelayout(const PopoverLayoutDelegate& old) const {
    return target != old.target || direction != old.direction || overlaySize != old.overlaySize;
}
