/*
 * Computes the size limit and the position of a panel around an anchor point, without touching a
 * widget.
 */
#include "features/conversation/presentation/widgets/bubble/anchored_panel_layout.h"

#include <algorithm>

QSize AnchoredPanelLayout::constraintsForChild(QSize viewMax) const {
    return {std::max(0, viewMax.width() - 2 * kMargin),
            std::max(0, viewMax.height() - 2 * kMargin)};
}

QPoint AnchoredPanelLayout::positionForChild(QSize view, QSize child) const {
    // The child is at most view − 16 on each axis, so these clamps never invert.
    const int left = std::clamp(anchor_.x() - child.width() / 2, kMargin,
                                std::max(kMargin, view.width() - child.width() - kMargin));
    const int above = anchor_.y() - kMargin - child.height();
    // In a 400 × 300 view a 200 × 100 panel at anchor (50, 60) has above = −48, so it goes below,
    // at (8, 68).
    const int top = above >= kMargin ? above : anchor_.y() + kMargin;
    return {left,
            std::clamp(top, kMargin, std::max(kMargin, view.height() - child.height() - kMargin))};
}
