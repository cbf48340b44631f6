/*
 * Checks the geometry, painting and value behaviour of a bubble outline with a round lobe on one
 * side, then a rounded-rectangle fill that reuses kept corners, then the placement of a panel near
 * an anchor. The lobe tests start from one shared border value and change single fields where
 * needed, so its numbers (radius 16, inset 10, fillet 11) underlie nearly all their expected
 * results. The fill tests draw the same scene by plain path filling and compare the images
 * exactly, or require that a refused fill changed nothing. The panel test runs a table of anchors
 * and sizes through the constraint and position steps.
 */
#include "features/conversation/presentation/widgets/bubble/anchored_panel_layout.h"
#include "features/conversation/presentation/widgets/bubble/reaction_lobe_bubble_border.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QRegion>
#include <QSet>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>

namespace {

// The bubble's own values: 15 px corners (4 at the bottom left of others' messages).
ReactionLobeBubbleBorder bubbleLobe(bool left = false) {
    // Changing a number here shifts the expected contacts, spans and text below, which are worked
    // out from these values by hand. No side is set, so painting this border strokes nothing.
    ReactionLobeBubbleBorder border;
    border.borderRadius = BubbleCornerRadii::circular(15, 15, 15, 4);
    border.lobeRadius = 16;
    border.lobeInset = 10;
    border.lobeOnLeft = left;
    border.filletRadius = 11;
    return border;
}

// The right edge is at x = 220. With 15 px corners the straight run reaches h/2 - 15 either way
// from the centre line, e.g. 27 for h = 84; the fillets have to fit in that.
QRectF bubbleOfHeight(qreal h) {
    return QRectF(20, 30, 200, h);
}

// `fillet` and `halfSpan` are read only when `plainUnion` is false. `halfSpan` is the distance
// along the edge from the centre line to where a fillet touches it.
struct LobeCase {
    qreal height;
    bool plainUnion;
    qreal fillet;
    qreal halfSpan;
    std::optional<QPointF> upperFromEdge; // P1 relative to (R, cy), where quoted
};

class LobeOutlineByHeight : public ::testing::TestWithParam<LobeCase> {};

// A fillet of radius f touches the edge from outside and the lobe circle from outside, so its
// centre is at (f, -s) from the edge's midpoint and 16 + f from the lobe's centre at (10, 0). That
// gives s² = 156 + 52f, the relation behind the table's numbers.
TEST_P(LobeOutlineByHeight, FilletsFollowTheStraightRunOfTheEdge) {
    const LobeCase& c = GetParam();
    const ReactionLobeBubbleBorder border = bubbleLobe();
    const QRectF rect = bubbleOfHeight(c.height);
    const auto fillets = border.fillets(rect, border.borderRadius);
    const QPointF edge(rect.right(), rect.center().y());
    const QPointF lobeCentre = edge + QPointF(10, 0);
    const QPainterPath path = border.outerPath(rect);

    // Every outline reaches the far side of the lobe and holds its centre.
    EXPECT_NEAR(path.boundingRect().right(), rect.right() + 26, 0.01);
    // The lobe's centre lies 10 px outside the rectangle, so only the lobe can cover it.
    EXPECT_TRUE(path.contains(lobeCentre));
    if (c.plainUnion) {
        EXPECT_FALSE(fillets.has_value());
        // A sharp inner corner: just outside the edge where the circle meets it is empty.
        const qreal meet = std::sqrt(16.0 * 16 - 10 * 10);
        // The circle crosses the edge at sqrt(156) ≈ 12.49 from the centre line. The probe at
        // (0.4, -13.09) is about 16.2 from the lobe's centre, just outside the circle, so a fillet
        // filling the corner would make this fail.
        EXPECT_FALSE(path.contains(edge + QPointF(0.4, -meet - 0.6)));
        return;
    }
    // Must stop the test here: everything below dereferences `fillets`.
    ASSERT_TRUE(fillets.has_value());
    EXPECT_NEAR(fillets->radius, c.fillet, 0.001);
    EXPECT_NEAR(fillets->halfSpan, c.halfSpan, 0.001);
    if (c.upperFromEdge) {
        // For f = 11 the fillet's centre is (1, -26.98) from the lobe's centre, at distance 27.
        // Scaling that by 16/27 gives (0.593, -15.989), and adding the inset of 10 gives the
        // quoted x of 10.593.
        EXPECT_NEAR(fillets->upperContact.x() - edge.x(), c.upperFromEdge->x(), 0.001);
        EXPECT_NEAR(fillets->upperContact.y() - edge.y(), c.upperFromEdge->y(), 0.001);
    }
    // The lower contact mirrors the upper one about the centre line.
    EXPECT_NEAR(fillets->lowerContact.x(), fillets->upperContact.x(), 1e-9);
    EXPECT_NEAR(fillets->lowerContact.y() - edge.y(), edge.y() - fillets->upperContact.y(), 1e-9);
    // The contact lies on the lobe circle.
    EXPECT_NEAR(std::hypot(fillets->upperContact.x() - lobeCentre.x(),
                           fillets->upperContact.y() - lobeCentre.y()),
                16, 1e-9);
    // The concave fillet fills the corner between edge and lobe that a plain union leaves.
    const QPointF inFillet = edge + QPointF(0.3, -std::sqrt(156.0) - 0.3);
    // The probe is about 16.05 from the lobe's centre and 0.3 outside the rectangle, so neither
    // shape covers it by itself; only the filled corner can.
    if (c.fillet > 4) {
        EXPECT_TRUE(path.contains(inFillet));
    }
    // Outside the fillet circle, beyond its contact with the edge, stays empty.
    EXPECT_FALSE(path.contains(edge + QPointF(1, -c.halfSpan - 1)));
}

// The straight run s sets f = (s² - 156) / 52, capped at 11. Height 60 has s = 15 and f = 69/52;
// height 84 has s = 27 and would give 11.02, so f is 11 and s shrinks to sqrt(728). Height 40
// gives a negative f, and 58 only about 0.77, which is also expected as a plain union. Names use
// the whole part of the height, so two cases sharing it would clash.
INSTANTIATE_TEST_SUITE_P(
    BubbleHeights, LobeOutlineByHeight,
    ::testing::Values(LobeCase{40, true, 0, 0, std::nullopt},
                      LobeCase{58, true, 0, 0, std::nullopt},
                      LobeCase{60, false, 69.0 / 52.0, 15, QPointF{1.991, -13.851}},
                      LobeCase{70, false, 244.0 / 52.0, 20, std::nullopt},
                      LobeCase{84, false, 11, std::sqrt(27.0 * 27 - 1), QPointF{10.593, -15.989}},
                      LobeCase{140, false, 11, std::sqrt(27.0 * 27 - 1), QPointF{10.593, -15.989}}),
    [](const auto& info) { return "h" + std::to_string(int(info.param.height)); });

TEST(ReactionLobeBubbleBorder, HeightSeventyUpperContactLiesTowardsTheFilletCentre) {
    // h = 70 has no quoted contact point; it follows from f and s: P1 is on the segment
    // from the lobe centre to the fillet centre, 16 from the former.
    const ReactionLobeBubbleBorder border = bubbleLobe();
    const QRectF rect = bubbleOfHeight(70);
    const auto fillets = border.fillets(rect, border.borderRadius);
    ASSERT_TRUE(fillets);
    const QPointF centre(rect.right() + 10, rect.center().y());
    // The 20 is the straight run, 70/2 - 15. It is written out, not read from `halfSpan`, so the
    // expected contact doesn't depend on that result.
    const QPointF filletCentre(rect.right() + fillets->radius, rect.center().y() - 20);
    const QPointF expected = centre + (filletCentre - centre) * (16 / (16 + fillets->radius));
    EXPECT_NEAR(fillets->upperContact.x(), expected.x(), 1e-9);
    EXPECT_NEAR(fillets->upperContact.y(), expected.y(), 1e-9);
}

TEST(ReactionLobeBubbleBorder, EmptyRectanglesGiveThePlainRoundedRectangle) {
    const ReactionLobeBubbleBorder border = bubbleLobe();
    // One rectangle has no width, the other no height. Only the bounds are compared, which is
    // enough to show that no lobe sticks out.
    for (const QRectF& rect : {QRectF(10, 10, 0, 40), QRectF(10, 10, 80, 0)}) {
        EXPECT_EQ(border.outerPath(rect).boundingRect(),
                  border.borderRadius.roundedRect(rect).boundingRect());
    }
}

TEST(ReactionLobeBubbleBorder, LeftLobeIsTheMirrorOfTheRightLobeOfMirroredRadii) {
    const QRectF rect = bubbleOfHeight(90);
    ReactionLobeBubbleBorder left = bubbleLobe(true);
    left.borderRadius = BubbleCornerRadii::circular(15, 15, 4, 15); // own: 4 at bottom right
    ReactionLobeBubbleBorder right = left;
    right.lobeOnLeft = false;
    // The radii must be mirrored along with the lobe's side, because `borderRadius` names real
    // corners and does not flip with `lobeOnLeft`.
    right.borderRadius = left.borderRadius.mirrored();
    const QPainterPath leftPath = left.outerPath(rect);
    const QPainterPath rightPath = right.outerPath(rect);
    EXPECT_NEAR(leftPath.boundingRect().left(), rect.left() - 26, 0.01);
    const qreal cx = rect.center().x();
    // The grid starts 30 px beyond the edges to cover the lobe, which reaches 26. Each point is
    // compared with its reflection about the vertical centre line, x to 2cx - x.
    for (qreal x = rect.left() - 30; x < rect.right() + 30; x += 3.7) {
        for (qreal y = rect.top() - 2; y < rect.bottom() + 2; y += 3.3) {
            ASSERT_EQ(leftPath.contains(QPointF(x, y)), rightPath.contains(QPointF(2 * cx - x, y)))
                << x << "," << y;
        }
    }
    // The 4 px corner stays at the bottom right, where borderRadius puts it: a point a
    // 15 px corner would cut off is inside.
    EXPECT_TRUE(leftPath.contains(QPointF(rect.right() - 2, rect.bottom() - 2)));
    // This corner has radius 15: the point is about 19.8 from the arc's centre, so it is cut off.
    EXPECT_FALSE(leftPath.contains(QPointF(rect.left() + 1, rect.bottom() - 1)));
}

TEST(ReactionLobeBubbleBorder, PaintStrokesOnlyAVisibleSideAndFollowsTheLobe) {
    const QRectF rect(20, 20, 120, 90);
    const auto drawn = [&rect](const ReactionLobeBubbleBorder& border) {
        QImage image(200, 140, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        border.paint(painter, rect);
        painter.end();
        return image;
    };
    // With no visible side nothing may be painted, not even a fill.
    const QImage none = drawn(bubbleLobe());
    EXPECT_EQ(none.pixelColor(int(rect.right()) + 26, int(rect.center().y())), QColor(Qt::white));
    ReactionLobeBubbleBorder stroked = bubbleLobe();
    stroked.side = BubbleBorderSide::solid(Qt::black, 2);
    const QImage image = drawn(stroked);
    // The stroke goes round the lobe's far side, and not along the edge behind the lobe.
    EXPECT_LT(image.pixelColor(int(rect.right()) + 25, int(rect.center().y())).lightness(), 128);
    // This pixel is on the rectangle's edge but inside the lobe, so stroking the rectangle and
    // circle separately would darken it.
    EXPECT_EQ(image.pixelColor(int(rect.right()), int(rect.center().y())), QColor(Qt::white));
}

TEST(ReactionLobeBubbleBorder, ScaleAndInterpolationKeepTheLobeSide) {
    const ReactionLobeBubbleBorder border = bubbleLobe();
    const ReactionLobeBubbleBorder half = border.scale(0.5);
    EXPECT_EQ(half.lobeRadius, 8);
    EXPECT_EQ(half.lobeInset, 5);
    EXPECT_EQ(half.filletRadius, 5.5);
    EXPECT_EQ(half.borderRadius.bottomLeft, QSizeF(2, 2));
    EXPECT_FALSE(half.lobeOnLeft);

    // A lobe can't pass gradually from one side to the other, so mixing opposite sides yields no
    // value in either direction.
    EXPECT_FALSE(border.lerpFrom(bubbleLobe(true), 0.5).has_value());
    EXPECT_FALSE(bubbleLobe(true).lerpTo(border, 0.5).has_value());
    // Halfway from the half-size border to the full one: the lobe goes from 8 to 16, giving 12,
    // and the corner from 7.5 to 15, giving 11.25.
    const auto between = border.lerpFrom(half, 0.5);
    ASSERT_TRUE(between);
    EXPECT_EQ(between->lobeRadius, 12);
    EXPECT_EQ(between->borderRadius.topLeft, QSizeF(11.25, 11.25));
    // Coming from nothing at t equals scaling by t.
    EXPECT_EQ(border.lerpFrom(std::nullopt, 0.25), border.scale(0.25));
}

TEST(ReactionLobeBubbleBorder, ValueEqualityHashAndTextForm) {
    ReactionLobeBubbleBorder other = bubbleLobe();
    EXPECT_EQ(other, bubbleLobe());
    EXPECT_EQ(qHash(other), qHash(bubbleLobe()));
    // One changed field must alter both equality and hash.
    other.lobeInset = 9;
    EXPECT_NE(other, bubbleLobe());
    EXPECT_NE(qHash(other), qHash(bubbleLobe()));
    other = bubbleLobe();
    other.side = BubbleBorderSide::solid(Qt::red, 1);
    EXPECT_NE(other, bubbleLobe());
    EXPECT_EQ(bubbleLobe(true).toString(),
              QStringLiteral("ReactionLobeBubbleBorder(lobe: 16.0, fillet: 11.0, left: true)"));
}

// `expected` is the panel's top-left corner in view coordinates.
struct PanelCase {
    const char* name;
    QPoint anchor;
    QSize child;
    QPoint expected;
};

// The reference is an ordinary antialiased path fill, with the bar painted over it inside the same
// outline. Equality is exact, so even a one-level rounding difference fails.
TEST(BubbleCornerRadii, KeptCornersFillAsThePathWouldPixelForPixel) {
    struct Case {
        const char* what;
        BubbleCornerRadii radii;
        QRectF rect;
        qreal ratio;
        QPoint translation;
        QRegion clip; // empty: none
        QColor color = QColor(0xD6, 0xE4, 0xFF);
        std::optional<BubbleLeftBar> bar = std::nullopt;
    };
    const BubbleCornerRadii quote = BubbleCornerRadii::circular(8, 8, 8, 8);
    const BubbleCornerRadii own = BubbleCornerRadii::circular(15, 15, 4, 15);
    const BubbleCornerRadii others = BubbleCornerRadii::circular(15, 15, 15, 4);
    // Each look is kept after its first fill; the later cases draw from what was kept.
    const Case cases[] = {
        {"own bubble", own, QRectF(3, 5, 180, 64), 1, {}, {}},
        {"same look elsewhere", own, QRectF(40, 90, 61, 31), 1, {7, 11}, {}},
        {"others' bubble", others, QRectF(3, 5, 180, 64), 1, {}, {}},
        {"cut by the area repainted",
         others,
         QRectF(3, 5, 180, 64),
         1,
         {},
         QRegion(0, 20, 400, 30)},
        {"fractional radii",
         BubbleCornerRadii::circular(7.5, 3.25, 0, 11.6),
         QRectF(2, 2, 60, 40),
         1,
         {},
         {}},
        {"elliptic corners",
         BubbleCornerRadii{{12, 6}, {5, 9}, {14, 3}, {0, 0}},
         QRectF(10, 4, 90, 50),
         1,
         {},
         {}},
        {"twice the pixels", own, QRectF(3, 5, 180, 64), 2, {}, {}},
        {"twice the pixels, half-pixel place", others, QRectF(3.5, 5.5, 81, 40.5), 2, {3, 1}, {}},
        {"corners that touch", others, QRectF(0, 0, 30, 30), 1, {}, {}},
        {"a see-through fill", own, QRectF(3, 5, 180, 64), 1, {}, {}, QColor(60, 90, 200, 128)},
        {"a quote: see-through, with its bar",
         quote,
         QRectF(0, 0, 240, 44),
         1,
         {5, 9},
         {},
         QColor(0xE8, 0xE3, 0xFF, 128),
         BubbleLeftBar{QColor(0x3D, 0x5A, 0xFE), 3}},
        {"a card: faint, with a see-through bar, cut by the area repainted",
         quote,
         QRectF(0, 6, 300, 120),
         1,
         {},
         QRegion(0, 0, 400, 40),
         QColor(30, 90, 230, 15),
         BubbleLeftBar{QColor(30, 90, 230, 200), 3}},
        {"a bar as wide as the corners, twice the pixels",
         quote,
         QRectF(2, 3, 120, 50),
         2,
         {},
         {},
         QColor(40, 40, 40),
         BubbleLeftBar{QColor(250, 200, 0), 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto canvas = [&c] {
            // The image grows with the ratio while the drawing coordinates stay 420 by 200: at
            // ratio 2 it has 840 by 400 pixels.
            QImage image(QSize(420, 200) * c.ratio, QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(c.ratio);
            // A see-through gradient: a kept corner blended wrongly shows against it.
            QPainter painter(&image);
            image.fill(Qt::transparent);
            QLinearGradient under(0, 0, 420, 200);
            under.setColorAt(0, QColor(200, 30, 30, 120));
            under.setColorAt(1, QColor(30, 30, 200, 255));
            painter.fillRect(QRect(0, 0, 420, 200), under);
            return image;
        };
        // Shared by both drawings so that they start from the same painter state. The clip is set
        // after the translation and is therefore in translated coordinates.
        const auto prepared = [&c](QPainter& painter) {
            painter.setRenderHint(QPainter::Antialiasing);
            painter.translate(c.translation);
            if (!c.clip.isEmpty()) {
                painter.setClipRegion(c.clip);
            }
        };
        QImage expected = canvas();
        {
            QPainter painter(&expected);
            prepared(painter);
            painter.fillPath(c.radii.roundedRect(c.rect), c.color);
            if (c.bar) {
                // Intersecting keeps the case's own clip in force; replacing it would let the bar
                // spill outside the repainted area.
                painter.setClipPath(c.radii.roundedRect(c.rect), Qt::IntersectClip);
                painter.fillRect(QRectF(c.rect.left(), c.rect.top(), c.bar->width, c.rect.height()),
                                 c.bar->color);
            }
        }
        // The second round repeats the look on a fresh canvas, so corners kept by the first must
        // give the same pixels.
        for (int round = 0; round < 2; ++round) {
            QImage kept = canvas();
            QPainter painter(&kept);
            prepared(painter);
            ASSERT_TRUE(c.radii.fillKept(painter, c.rect, c.color, c.bar)) << "round " << round;
            // The painter is left as it was found.
            EXPECT_EQ(painter.worldTransform(),
                      QTransform::fromTranslate(c.translation.x(), c.translation.y()));
            // Painting has to be finished before the image is compared.
            painter.end();
            EXPECT_TRUE(kept == expected) << "round " << round;
        }
    }
}

// Several cases sit just past a limit accepted above: a bar of 16 against 15 px corners, where a
// bar equal to its corners passes, and a height of 25 where the left corners need 30.
TEST(BubbleCornerRadii, KeptCornersRefuseWhatTheyCannotMatchAndDrawNothing) {
    const BubbleCornerRadii radii = BubbleCornerRadii::circular(15, 15, 4, 15);
    struct Case {
        const char* what;
        QRectF rect;
        QColor color;
        std::function<void(QPainter&)> setUp;
        std::optional<BubbleLeftBar> bar = std::nullopt;
    };
    const Case cases[] = {
        {"a rectangle off whole pixels", QRectF(3.5, 5, 100, 60), Qt::blue, {}},
        {"a bar off whole pixels",
         QRectF(3, 5, 100, 60),
         Qt::blue,
         {},
         BubbleLeftBar{Qt::red, 2.5}},
        {"a bar wider than the left corners",
         QRectF(3, 5, 100, 60),
         Qt::blue,
         {},
         BubbleLeftBar{Qt::red, 16}},
        {"a painter at half opacity", QRectF(3, 5, 100, 60), Qt::blue,
         [](QPainter& p) { p.setOpacity(0.5); }},
        {"another blend", QRectF(3, 5, 100, 60), Qt::blue,
         [](QPainter& p) { p.setCompositionMode(QPainter::CompositionMode_Multiply); }},
        {"a scaled painter", QRectF(3, 5, 100, 60), Qt::blue,
         [](QPainter& p) { p.scale(1.5, 1.5); }},
        {"a painter moved by half a pixel", QRectF(3, 5, 100, 60), Qt::blue,
         [](QPainter& p) { p.translate(0.5, 0); }},
        {"corners that meet", QRectF(3, 5, 100, 25), Qt::blue, {}},
        {"no antialiasing", QRectF(3, 5, 100, 60), Qt::blue,
         [](QPainter& p) { p.setRenderHint(QPainter::Antialiasing, false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QImage image(200, 100, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        const QImage untouched = image;
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        // Cases without a setup hold an empty function, and calling that would throw. It runs
        // after antialiasing is turned on because one case turns it off again.
        if (c.setUp) {
            c.setUp(painter);
        }
        EXPECT_FALSE(radii.fillKept(painter, c.rect, c.color, c.bar));
        painter.end();
        EXPECT_TRUE(image == untouched);
    }
}

// The panel goes 8 px above the anchor, centred on it: for (400, 300) and 200 by 100 that is x =
// 400 - 100 and y = 300 - 8 - 100. Without room above it goes 8 px below, and then it is clamped
// to the margins, e.g. x = 800 - 8 - 200 = 592.
TEST(AnchoredPanelLayout, StaysEightPixelsInsideTheView) {
    const QSize view(800, 600);
    const PanelCase cases[] = {
        {"room above: centred above the anchor", {400, 300}, {200, 100}, {300, 192}},
        {"20 px from the top: 8 px below", {400, 20}, {200, 100}, {300, 28}},
        {"near the right edge", {790, 300}, {200, 100}, {592, 192}},
        {"near the left edge", {5, 300}, {200, 100}, {8, 192}},
        {"low and tall: clamped up from the bottom", {400, 50}, {200, 580}, {300, 12}},
    };
    for (const PanelCase& c : cases) {
        const AnchoredPanelLayout layout(c.anchor);
        // The size is limited first, as the position depends on it. The 580 px panel fits within
        // 584 and so keeps its height, ending at y = 600 - 8 - 580 = 12.
        const QSize child = c.child.boundedTo(layout.constraintsForChild(view));
        EXPECT_EQ(layout.positionForChild(view, child), c.expected) << c.name;
    }
    EXPECT_EQ(AnchoredPanelLayout({0, 0}).constraintsForChild(view), QSize(784, 584));
    EXPECT_TRUE(AnchoredPanelLayout({1, 2}).shouldRelayout(AnchoredPanelLayout({1, 3})));
    EXPECT_FALSE(AnchoredPanelLayout({1, 2}).shouldRelayout(AnchoredPanelLayout({1, 2})));
}

} // namespace
