#pragma once

#include <QPointF>

// A normalised rectangle by its four edges. Edges are kept as given (no x/width pair), so a
// crop dragged back to the full image compares equal to it exactly.
struct MarkupRect {
    double left = 0;
    double top = 0;
    double right = 1;
    double bottom = 1;

    double width() const { return right - left; }
    double height() const { return bottom - top; }
    QPointF centre() const { return {(left + right) / 2, (top + bottom) / 2}; }

    static constexpr MarkupRect full() { return {}; }

    bool operator==(const MarkupRect&) const = default;
};
