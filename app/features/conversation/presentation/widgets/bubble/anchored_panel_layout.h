#pragma once

#include <QPoint>
#include <QSize>

// Places a floating panel next to a point of the view that hosts it and keeps it 8 px
// inside the view: centred on the anchor, above it when there is room, else below.
class AnchoredPanelLayout {
public:
    static constexpr int kMargin = 8;

    explicit AnchoredPanelLayout(QPoint anchor) : anchor_(anchor) {}

    QPoint anchor() const { return anchor_; }
    // The largest size the panel may take in a view of `viewMax`.
    QSize constraintsForChild(QSize viewMax) const;
    // Top-left of a panel of `child` size in a view of `view` size.
    QPoint positionForChild(QSize view, QSize child) const;
    bool shouldRelayout(const AnchoredPanelLayout& old) const { return old.anchor_ != anchor_; }

private:
    QPoint anchor_;
};
