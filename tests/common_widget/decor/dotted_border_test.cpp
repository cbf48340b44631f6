/*
 * Checks the geometry of dashed rounded outlines and when their painter draws at all. The path
 * tests call the static dashes() and compare the number of pieces, their total length and their
 * position with values worked out by hand. The last test takes the longer way, from a decoration
 * to the painter it creates to the pixels of an image.
 */
#include "common_widget/decor/dotted_border_decoration.h"
#include "common_widget/decor/dotted_border_painter.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// Each dash begins with a move, and the lines and curves that carry it on add none, so the moves
// give the number of pieces even when a dash runs round a corner.
int subPaths(const QPainterPath& path) {
    int count = 0;
    for (int i = 0; i < path.elementCount(); ++i) {
        count += path.elementAt(i).isMoveTo() ? 1 : 0;
    }
    return count;
}

// Distance from `p` to the outline of `r` with all corners of `radius`.
double distanceToOutline(const QRectF& r, double radius, QPointF p) {
    // Clamping moves the point onto the rectangle of the corner centres. If both coordinates
    // change, the point lies in a corner and is measured against the arc: for a 100 × 50 box with
    // radius 8, (2, 2) goes to (8, 8), 8.49 away, so 0.49 off the outline. The radius may be at
    // most half the shorter side, or the clamp bounds would cross.
    const double cx = std::clamp(p.x(), r.left() + radius, r.right() - radius);
    const double cy = std::clamp(p.y(), r.top() + radius, r.bottom() - radius);
    const bool inCorner = cx != p.x() && cy != p.y();
    if (inCorner) {
        return std::abs(std::hypot(p.x() - cx, p.y() - cy) - radius);
    }
    return std::min({std::abs(p.x() - r.left()), std::abs(p.x() - r.right()),
                     std::abs(p.y() - r.top()), std::abs(p.y() - r.bottom())});
}

bool anyPixel(const QImage& image, const QRect& area) {
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (qAlpha(image.pixel(x, y)) != 0) {
                return true;
            }
        }
    }
    return false;
}

TEST(DottedBorderTest, DashesWalkTheWholeOutlineAndCutTheLastOne) {
    struct Case {
        QRectF rect;
        double radius, dash, gap;
        int pieces;
        double dashedLength;
    };
    const double perimeter = 2 * (100 - 16) + 2 * (50 - 16) + 2 * M_PI * 8; // ≈ 286.27
    const Case cases[] = {
        // 36 starts (0, 8, …, 280); the last dash fits whole before the end.
        {QRectF(0, 0, 100, 50), 8, 4, 4, 36, 36 * 4.0},
        // The last piece starts at 280 and is cut at the end of the outline.
        {QRectF(0, 0, 100, 50), 8, 8, 2, 29, 28 * 8.0 + (perimeter - 280)},
        // A perimeter shorter than one dash: one piece, cut at the end.
        {QRectF(0, 0, 2, 1), 0, 10, 4, 1, 6.0},
    };
    for (const Case& c : cases) {
        const QPainterPath path = DottedBorderPainter::dashes(c.rect, c.radius, c.dash, c.gap);
        EXPECT_EQ(subPaths(path), c.pieces) << c.rect.width() << " dash " << c.dash;
        // The tolerance leaves room for corner arcs that are only approximated by curves.
        EXPECT_NEAR(path.length(), c.dashedLength, 0.2) << c.rect.width() << " dash " << c.dash;
    }
}

TEST(DottedBorderTest, DashesFollowTheCornerArcs) {
    const QRectF rect(3, 4, 60, 40);
    for (const double radius : {0.0, 5.0, 16.0, 100.0}) {
        const QPainterPath path = DottedBorderPainter::dashes(rect, radius, 4, 2);
        // A radius beyond half the shorter side makes round ends.
        const double effective = std::min(radius, 20.0);
        for (int i = 0; i <= 400; ++i) {
            // Gaps add no length to a path, so each of the 401 samples lands on a dash.
            const QPointF p = path.pointAtPercent(i / 400.0);
            ASSERT_LT(distanceToOutline(rect, effective, p), 0.3)
                << "radius " << radius << " at " << p.x() << "," << p.y();
        }
    }
}

TEST(DottedBorderTest, DecorationPaintsOnlyAPositiveBoxAtItsOffset) {
    DottedBorderDecoration decoration;
    decoration.color = Qt::red;
    decoration.radius = 5;
    const auto painter = decoration.createBoxPainter();
    EXPECT_EQ(painter->decoration().radius, 5);

    const std::optional<QSizeF> sizes[] = {std::nullopt, QSizeF(0, 30), QSizeF(30, 0),
                                           QSizeF(-5, 30)};
    for (const auto& size : sizes) {
        QImage image(60, 60, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        painter->paint(p, QPointF(10, 10), size);
        p.end();
        EXPECT_FALSE(anyPixel(image, image.rect()));
    }

    QImage image(60, 60, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    painter->paint(p, QPointF(20, 20), QSizeF(30, 30));
    p.end();
    EXPECT_TRUE(anyPixel(image, QRect(20, 20, 30, 30)));
    // The box starts at 20 and the checked strips end at 17, so a stroke that reaches slightly
    // past the box still passes.
    EXPECT_FALSE(anyPixel(image, QRect(0, 0, 60, 18)));
    EXPECT_FALSE(anyPixel(image, QRect(0, 0, 18, 60)));
}

} // namespace
