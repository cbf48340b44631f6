/*
 * Checks what the link painter and the grid painter draw by recording their paint operations on a
 * device and comparing colours, widths and bounds. The geometry behind the links, meaning the
 * curve between two cards and the hit test along it, is checked directly through static functions.
 * The repaint tests compare a painter built from changed inputs with one built from the originals.
 * For the grid, the scale decides both how strongly it shows and how far apart its dots are, and a
 * view far from the origin shows that drawing is limited to what is visible.
 */
#include "features/business_infra/presentation/widgets/business_connection_painter.h"
#include "features/business_infra/presentation/widgets/business_infra_grid_painter.h"
#include "recording_paint_device.h"

#include <QPainter>
#include <QPainterPath>

#include <gtest/gtest.h>

#include <memory>

namespace {

const QColor kAccent = QColor::fromRgba(0xFF1D2AA6);
// Not handed to the painter: it is the colour the painter is expected to choose by itself for the
// hovered link and the pending line.
const QColor kOrange = QColor::fromRgba(0xFFFF9800);

// All cards share one size, so a link meets a side 120 below the card's top, and the right side
// lies 320 from its left.
QRectF cardAt(double x, double y) {
    return QRectF(x, y, 320, 240);
}

// Makes a new map object on each call, even for equal contents. The repaint test depends on that
// difference.
std::shared_ptr<const BusinessCardRects> rects(BusinessCardRects map) {
    return std::make_shared<const BusinessCardRects>(std::move(map));
}

QList<RecordedPaintOp> paintedOps(const BusinessConnectionPaint& inputs) {
    RecordingPaintDevice device(QSize(2000, 2000));
    QPainter painter(&device);
    BusinessConnectionPainter(inputs).paint(painter);
    // Ends painting before the operations are read and before the device goes out of scope.
    painter.end();
    return device.ops();
}

} // namespace

TEST(BusinessConnectionPainterTest, EdgePathLeavesTheSideFacingTheTarget) {
    struct Case {
        const char* what;
        QRectF from;
        QRectF to;
        QPointF start;
        QPointF c1;
        QPointF c2;
        QPointF end;
    };
    // Each handle is half the horizontal distance between the two ends, but at least 60. From 320
    // to 1000 is 680, so the handles are 340 and both control points lie at x = 660. From 320 to
    // 360 is 40, whose half is raised to 60, giving 380 and 300. For the card below, the ends are
    // 320 apart, so the handles of 160 reach 480 and -160.
    const Case cases[] = {
        {"target directly below: right side out, left side in",
         cardAt(0, 0),
         cardAt(0, 400),
         {320, 120},
         {480, 120},
         {-160, 520},
         {0, 520}},
        {"a 40-unit gap gives the 60 handle",
         cardAt(0, 0),
         cardAt(360, 0),
         {320, 120},
         {380, 120},
         {300, 120},
         {360, 120}},
        {"a wide gap gives half of it",
         cardAt(0, 0),
         cardAt(1000, 100),
         {320, 120},
         {660, 120},
         {660, 220},
         {1000, 220}},
        {"target to the left",
         cardAt(1000, 0),
         cardAt(0, 0),
         {1000, 120},
         {660, 120},
         {660, 120},
         {320, 120}},
    };
    for (const Case& c : cases) {
        const QPainterPath path = BusinessConnectionPainter::buildEdgePath(c.from, c.to);
        // One move and one cubic curve: QPainterPath stores the curve as three elements, its two
        // control points and its end.
        ASSERT_EQ(path.elementCount(), 4) << c.what;
        EXPECT_EQ(QPointF(path.elementAt(0)), c.start) << c.what;
        EXPECT_EQ(QPointF(path.elementAt(1)), c.c1) << c.what;
        EXPECT_EQ(QPointF(path.elementAt(2)), c.c2) << c.what;
        EXPECT_EQ(QPointF(path.elementAt(3)), c.end) << c.what;
    }
}

TEST(BusinessConnectionPainterTest, HitTestNeedsADistanceBelowTen) {
    // n3 and n4 lie exactly over n1 and n2, so that two links can share one line further down.
    const BusinessCardRects map{
        {"n1", cardAt(0, 0)}, {"n2", cardAt(600, 0)}, {"n3", cardAt(0, 0)}, {"n4", cardAt(600, 0)}};
    // The link runs straight along y = 120 from x = 320 to 600.
    const QList<BusinessConnection> links{{"c1", "n1", "n2"}};
    struct Case {
        const char* what;
        QPointF point;
        std::optional<QString> hit;
    };
    // The limit is exclusive: a point at y = 110.1 is 9.9 from the line and hits, one at 110 is
    // exactly 10 away and misses. The point inside the source card lies on the line's height but
    // 220 short of its start.
    const Case cases[] = {
        {"9.9 above the start", {320, 110.1}, QStringLiteral("c1")},
        {"10 above the start", {320, 110}, std::nullopt},
        {"on the middle", {460, 121}, QStringLiteral("c1")},
        {"far away", {460, 400}, std::nullopt},
        {"inside the source card", {100, 120}, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BusinessConnectionPainter::hitConnectionId(c.point, map, links), c.hit) << c.what;
    }

    // Of two links on the same line the earlier wins; a link with a missing card is never hit.
    const QList<BusinessConnection> twins{
        {"gone", "n1", "n9"}, {"c2", "n3", "n4"}, {"c1", "n1", "n2"}};
    // The first link in the list has no card n9 and is passed over, so c2 is the earliest that can
    // be hit.
    EXPECT_EQ(BusinessConnectionPainter::hitConnectionId({460, 120}, map, twins), "c2");
}

TEST(BusinessConnectionPainterTest, PaintsLinksHeadsAndThePendingLine) {
    BusinessConnectionPaint inputs;
    // The third link names n9, which has no rectangle below.
    inputs.connections = {{"c1", "n1", "n2"}, {"c2", "n2", "n3"}, {"c3", "n1", "n9"}};
    inputs.rects = rects({{"n1", cardAt(0, 0)}, {"n2", cardAt(600, 0)}, {"n3", cardAt(1200, 0)}});
    inputs.linkColor = kAccent;
    inputs.hoveredId = QStringLiteral("c2");
    // A source alone draws nothing yet; the pending line also needs the pointer, which is set
    // further down.
    inputs.linkSourceId = QStringLiteral("n1");

    QList<RecordedPaintOp> ops = paintedOps(inputs);
    QList<RecordedPaintOp> strokes;
    QList<RecordedPaintOp> heads;
    // Arrow heads are filled and lines are not, so a valid brush tells the two apart.
    for (const RecordedPaintOp& op : ops) {
        (op.brushColor.isValid() ? heads : strokes).append(op);
    }
    ASSERT_EQ(strokes.size(), 2) << "the link to a missing card is skipped; no pointer, no line";
    EXPECT_EQ(strokes.at(0).penColor, kAccent);
    EXPECT_DOUBLE_EQ(strokes.at(0).penWidth, 2.2);
    EXPECT_EQ(strokes.at(1).penColor, kOrange) << "the hovered link";
    ASSERT_EQ(heads.size(), 2);
    EXPECT_EQ(heads.at(1).brushColor, kOrange);
    // The head's tip is the end on the target's left side, 9 long and 9 wide.
    EXPECT_NEAR(heads.at(0).bounds.right(), 600, 0.01);
    EXPECT_NEAR(heads.at(0).bounds.width(), 9, 0.01);
    EXPECT_NEAR(heads.at(0).bounds.height(), 9, 0.01);

    inputs.pointer = QPointF(900, 700);
    ops = paintedOps(inputs);
    // Two lines, two heads and the pending line, which is drawn last and so lies on top.
    ASSERT_EQ(ops.size(), 5);
    const RecordedPaintOp& pending = ops.last();
    EXPECT_EQ(pending.penColor, kOrange);
    EXPECT_DOUBLE_EQ(pending.penWidth, 2.0);
    EXPECT_FALSE(pending.brushColor.isValid()) << "no arrow head";
}

TEST(BusinessConnectionPainterTest, RepaintRules) {
    BusinessConnectionPaint inputs;
    inputs.connections = {{"c1", "n1", "n2"}};
    // Copies of these inputs share this one map, so a variant differs from the base just in the
    // field it changes.
    inputs.rects = rects({});
    inputs.linkColor = kAccent;
    const BusinessConnectionPainter base(inputs);

    BusinessConnectionPaint phase = inputs;
    phase.dashPhase = 0.5;
    EXPECT_FALSE(BusinessConnectionPainter(phase).shouldRepaint(base))
        << "the phase alone does not; a new rectangle map each frame does";
    BusinessConnectionPaint newMap = inputs;
    // Equal in content to the old map, as both are empty, so the comparison has to go by the map
    // object and not by its entries.
    newMap.rects = rects({});
    EXPECT_TRUE(BusinessConnectionPainter(newMap).shouldRepaint(base));
    BusinessConnectionPaint hovered = inputs;
    hovered.hoveredId = QStringLiteral("c1");
    EXPECT_TRUE(BusinessConnectionPainter(hovered).shouldRepaint(base));
    BusinessConnectionPaint pointer = inputs;
    pointer.pointer = QPointF(1, 1);
    EXPECT_TRUE(BusinessConnectionPainter(pointer).shouldRepaint(base));
    BusinessConnectionPaint links = inputs;
    links.connections.append({"c2", "n2", "n1"});
    EXPECT_TRUE(BusinessConnectionPainter(links).shouldRepaint(base));
}

TEST(BusinessInfraGridPainterTest, FadeAndDotPitchFollowTheScale) {
    struct Case {
        double scale;
        double fade;
        double pitch;
    };
    // The fade rises from 0 at scale 0.25 to 1 at 0.5: at 0.3 it is 0.05 / 0.25 = 0.2. The pitch
    // is in world units and grows in doublings of 26 as the scale falls, so that the dots in these
    // cases stay at least 13 pixels apart on screen: 26 at 0.5 and 52 at 0.25 both give 13, and
    // 208 at 0.1 gives 20.8.
    const Case cases[] = {
        {0.1, 0.0, 208}, {0.25, 0.0, 52}, {0.3, 0.2, 52}, {0.4, 0.6, 52},
        {0.5, 1.0, 26},  {1.0, 1.0, 26},  {4.0, 1.0, 26},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(BusinessInfraGridPainter::fadeFor(c.scale), c.fade, 1e-9) << c.scale;
        EXPECT_EQ(BusinessInfraGridPainter::dotPitchFor(c.scale), c.pitch) << c.scale;
    }
    const QColor base(10, 20, 30);
    // The tolerance is a little more than one step of an 8-bit alpha channel, which is about
    // 0.004.
    EXPECT_NEAR(BusinessInfraGridPainter::dotColorFor(base, false).alphaF(), 0.22, 0.005);
    EXPECT_NEAR(BusinessInfraGridPainter::dotColorFor(base, true).alphaF(), 0.18, 0.005);
    EXPECT_NEAR(BusinessInfraGridPainter::lineColorFor(base).alphaF(), 0.06, 0.005);
}

TEST(BusinessInfraGridPainterTest, DrawsOnlyTheVisibleWorldAndFades) {
    const QColor dot = BusinessInfraGridPainter::dotColorFor(Qt::black, false);
    const QColor line = BusinessInfraGridPainter::lineColorFor(Qt::black);
    // A world x lands at x * scale + 120 - 100000 * scale, so 100000 maps to 120 at any scale. A
    // grid drawn from the origin would be far outside the view.
    const auto opsAt = [&](double scale) {
        // The world point (100000, 100000) at the viewport's (120, 120).
        const QTransform view =
            QTransform::fromScale(scale, scale) *
            QTransform::fromTranslate(120 - 100000 * scale, 120 - 100000 * scale);
        RecordingPaintDevice device(QSize(1040, 520));
        QPainter painter(&device);
        painter.setTransform(view);
        // The view is given both to the QPainter, which maps the drawing, and to the grid painter,
        // which needs it to find the visible part of the world.
        BusinessInfraGridPainter(view, QSizeF(1040, 520), dot, line).paint(painter);
        painter.end();
        return device.ops();
    };
    // The fade is 0 here and below, and then nothing at all is drawn, not even transparent lines.
    EXPECT_TRUE(opsAt(0.25).isEmpty());
    EXPECT_TRUE(opsAt(0.1).isEmpty());

    QList<RecordedPaintOp> lines;
    for (const RecordedPaintOp& op : opsAt(1.0)) {
        // Leaves out the dots, which are recorded as another kind of operation.
        if (op.kind == RecordedPaintOp::Kind::line) {
            lines.append(op);
        }
    }
    // 1040 × 520 px at scale 1: 10 or 11 verticals and 5 or 6 horizontals over what shows.
    EXPECT_GE(lines.size(), 15);
    EXPECT_LE(lines.size(), 17);
    EXPECT_NEAR(lines.first().penColor.alphaF(), 0.06, 0.005);
    // The first line of each run sits on the multiple of 104 at or before the visible edge.
    for (const RecordedPaintOp& op : lines) {
        // Bounds are in viewport pixels. At scale 1 a line may begin up to one spacing of 104
        // outside the view, with one pixel of slack.
        EXPECT_GE(op.bounds.left(), -105);
        EXPECT_LE(op.bounds.right(), 1040 + 105);
        EXPECT_GE(op.bounds.top(), -105);
        EXPECT_LE(op.bounds.bottom(), 520 + 105);
    }
    QList<RecordedPaintOp> faded;
    for (const RecordedPaintOp& op : opsAt(0.3)) {
        if (op.kind == RecordedPaintOp::Kind::line) {
            faded.append(op);
        }
    }
    ASSERT_FALSE(faded.isEmpty());
    // The line's own alpha of 0.06 times the fade of 0.2 at this scale gives 0.012.
    EXPECT_NEAR(faded.first().penColor.alphaF(), 0.06 * 0.2, 0.005);
}
