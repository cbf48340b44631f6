/*
 * Drives the crop, draw and overlay surfaces with simulated mouse and touch input and checks what
 * reaches the editor's state. Each test puts one surface over an editor holding a single photo.
 * The surfaces work in pixels of a 400 × 300 image while the state keeps fractions of it, so the
 * expected values are pixel distances divided by 400 or 300. Undo steps are counted to show that a
 * whole gesture is one step, or none.
 */
#include "features/image_markup/domain/entities/markup_geometry.h"
#include "features/image_markup/presentation/widgets/crop_edit_surface.h"
#include "features/image_markup/presentation/widgets/draw_edit_surface.h"
#include "features/image_markup/presentation/widgets/markup_painters.h"
#include "features/image_markup/presentation/widgets/overlay_edit_surface.h"
#include "image_markup_test_support.h"

#include <QPointingDevice>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Round numbers for the conversion: 0.1 is 40 pixels across and 30 pixels down.
constexpr QSize kWhole(400, 300);

// A surface of the whole image's size, shown, over an editor with one photo.
template <class Surface> struct SurfaceFixture {
    // Declared before the surface, which is built on its container, and therefore destroyed after
    // it.
    EditorHarness editor;
    Surface surface{editor.container(), EditorHarness::key};

    SurfaceFixture() {
        editor.notifier().load({markupItem("photo.jpg")}, 10, false);
        surface.resize(kWhole);
        surface.show();
    }
    // Needs the photo loaded by the constructor, as the current item is dereferenced without a
    // check.
    const ImageEditItem& item() { return *editor.state().current(); }
};

// Sends two moves, so a surface sees a drag with a point on the way and not one jump. Points are
// in the widget's pixels and may lie outside it.
void dragFrom(QWidget& widget, QPoint from, QPoint to) {
    QTest::mousePress(&widget, Qt::LeftButton, Qt::NoModifier, from);
    const QPoint middle = (from + to) / 2;
    QTest::mouseMove(&widget, middle);
    QTest::mouseMove(&widget, to);
    QTest::mouseRelease(&widget, Qt::LeftButton, Qt::NoModifier, to);
}

} // namespace

TEST(EditSurfacesTest, CropHitCases) {
    SurfaceFixture<CropEditSurface> fixture;
    CropEditSurface& surface = fixture.surface;
    // The crop spans 100 to 300 across and 100 to 250 down; the points below are chosen against
    // these edges.
    surface.setCrop(QRectF(100, 100, 200, 150), kWhole);
    struct Row {
        const char* label;
        QPointF point;
        std::optional<CropHandle> handle;
    };
    // The first point is about 20 from the corner but just 5 from the top edge, and the corner
    // still wins. An edge counts only along its own span: (90, 70) is as near to the left edge's
    // line as (90, 175), but lies 30 above the crop.
    const Row rows[] = {
        {"a corner beats an edge", {119.4, 105}, CropHandle::topLeft},
        {"outside the left edge, level with the crop", {90, 175}, CropHandle::left},
        {"outside the left edge, above the span", {90, 70}, std::nullopt},
        {"the right edge", {310, 200}, CropHandle::right},
        {"the bottom edge", {200, 262}, CropHandle::bottom},
        {"the top edge", {200, 88}, CropHandle::top},
        {"inside, away from the handles", {200, 175}, std::nullopt},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(surface.handleAt(row.point), row.handle) << row.label;
    }
    EXPECT_EQ(surface.cursorFor({200, 175}), Qt::SizeAllCursor);
    EXPECT_EQ(surface.cursorFor({100, 100}), Qt::SizeFDiagCursor);
    EXPECT_EQ(surface.cursorFor({300, 100}), Qt::SizeBDiagCursor);
    EXPECT_EQ(surface.cursorFor({50, 50}), Qt::ArrowCursor);
    EXPECT_EQ(surface.handleCentre(CropHandle::bottom), QPointF(200, 250));

    // A 40 × 20 crop: its centre is about 22.4 from every corner, and the last one wins.
    surface.setCrop(QRectF(100, 100, 40, 20), kWhole);
    // Handles can overlap on a small crop, so its middle resizes here instead of moving.
    EXPECT_EQ(surface.handleAt({120, 110}), CropHandle::bottomRight);

    // The cursor follows a hovering mouse.
    surface.setCrop(QRectF(100, 100, 200, 150), kWhole);
    QTest::mouseMove(&surface, QPoint(200, 175));
    EXPECT_EQ(surface.cursor().shape(), Qt::SizeAllCursor);
}

TEST(EditSurfacesTest, CropDragsMoveResizeOrDoNothing) {
    SurfaceFixture<CropEditSurface> fixture;
    fixture.editor.notifier().setCropAspect(CropAspect::custom, 4.0 / 3.0);
    // Brings the state to the crop the surface is given below: the corner goes from 1 to 0.5 in
    // both directions, then the move by 0.25 gives 0.25 to 0.75. In pixels that is (100, 75) with
    // a size of 200 × 150.
    fixture.editor.notifier().beginCropDrag();
    fixture.editor.notifier().dragHandle(CropHandle::bottomRight, {-0.5, -0.5}, 4.0 / 3.0);
    fixture.editor.notifier().moveCrop({0.25, 0.25});
    CropEditSurface& surface = fixture.surface;
    surface.setCrop(QRectF(100, 75, 200, 150), kWhole);
    // Taken after the preparation, so its own undo steps do not count.
    const int steps = int(fixture.item().undoStack.size());

    // Inside: the crop moves with the pointer, in one step.
    dragFrom(surface, {200, 150}, {240, 180});
    // 40 of 400 and 30 of 300 pixels are both 0.1, which takes 0.25 to 0.35.
    EXPECT_NEAR(fixture.item().crop.left, 0.35, 1e-9);
    EXPECT_NEAR(fixture.item().crop.top, 0.35, 1e-9);
    EXPECT_NEAR(fixture.item().crop.width(), 0.5, 1e-9);
    EXPECT_EQ(fixture.item().undoStack.size(), steps + 1);

    // Outside, away from the handles: nothing.
    const MarkupRect before = fixture.item().crop;
    dragFrom(surface, {20, 20}, {60, 60});
    EXPECT_EQ(fixture.item().crop, before);
    EXPECT_EQ(fixture.item().undoStack.size(), steps + 1);

    // The right edge resizes.
    const QRectF shown(before.left * 400, before.top * 300, before.width() * 400,
                       before.height() * 300);
    // int() cuts off fractions, so the press may land a pixel inside the edge. The result is not
    // affected, as the resize follows the distance of -40 pixels, or -0.1.
    const QPoint onRight(int(shown.right()), int(shown.center().y()));
    dragFrom(surface, onRight, onRight + QPoint(-40, 0));
    EXPECT_NEAR(fixture.item().crop.right, before.right - 0.1, 1e-9);
    EXPECT_EQ(fixture.item().crop.left, before.left);
}

TEST(EditSurfacesTest, DrawingDotsStrokesAndASecondFinger) {
    SurfaceFixture<DrawEditSurface> fixture;
    fixture.editor.notifier().setStrokeSize(5);
    fixture.editor.notifier().setStrokeColor(0xFF00FF00);
    DrawEditSurface& surface = fixture.surface;
    surface.setWholeSize(kWhole);

    QTest::mousePress(&surface, Qt::LeftButton, Qt::NoModifier, QPoint(100, 150));
    QTest::mouseRelease(&surface, Qt::LeftButton, Qt::NoModifier, QPoint(100, 150));
    ASSERT_EQ(fixture.item().strokes.size(), 1);
    // A reference into the stroke list, so it is read before the next drag adds a stroke, which
    // may move the list's contents.
    const ImageMarkupStroke& dot = fixture.item().strokes.at(0);
    // A press and release in one place gives a stroke with a single point: 100 / 400 and 150 /
    // 300.
    EXPECT_EQ(dot.points, QList<QPointF>{QPointF(0.25, 0.5)});
    EXPECT_EQ(dot.color, 0xFF00FF00u);
    EXPECT_DOUBLE_EQ(dot.width, 5 / 979.0);

    dragFrom(surface, {0, 0}, {600, 150});
    ASSERT_EQ(fixture.item().strokes.size(), 2);
    // The drag ends at x = 600, which would be 1.5; the point is held at the image's edge.
    EXPECT_EQ(fixture.item().strokes.at(1).points.last(), QPointF(1, 0.5)) << "clamped";
    EXPECT_FALSE(surface.liveStroke());

    // A second finger cancels the stroke; lifting both adds nothing.
    QPointingDevice* touch = QTest::createTouchDevice();
    // Each statement sends one touch event, when its temporary sequence object is destroyed.
    QTest::touchEvent(&surface, touch).press(0, QPoint(50, 50));
    QTest::touchEvent(&surface, touch).move(0, QPoint(60, 60));
    EXPECT_TRUE(surface.liveStroke());
    // The first finger has to be listed as stationary, so that the event holds both fingers.
    QTest::touchEvent(&surface, touch).stationary(0).press(1, QPoint(200, 200));
    EXPECT_FALSE(surface.liveStroke());
    QTest::touchEvent(&surface, touch).release(0, QPoint(60, 60)).release(1, QPoint(200, 200));
    // Still the dot and the mouse stroke: the part drawn before the second finger came is dropped,
    // not kept.
    EXPECT_EQ(fixture.item().strokes.size(), 2);
    EXPECT_EQ(surface.pointersDown(), 0);
}

TEST(EditSurfacesTest, OverlayTapsAndDrags) {
    SurfaceFixture<OverlayEditSurface> fixture;
    ImageEditNotifier& notifier = fixture.editor.notifier();
    notifier.setTool(MarkupTool::text);
    notifier.commitText("caption");
    // The new caption is deselected so that the first drag starts with no selection.
    notifier.selectOverlay(std::nullopt);
    OverlayEditSurface& surface = fixture.surface;
    surface.setItem(fixture.item(), kWhole);
    const QRectF box = overlayBounds(fixture.item().overlays.at(0), kWhole);

    // A drag with nothing selected changes nothing.
    const int steps = int(fixture.item().undoStack.size());
    dragFrom(surface, {20, 20}, {80, 80});
    EXPECT_EQ(fixture.item().undoStack.size(), steps);
    // A tap on empty image with the text tool opens text entry, kept within the crop.
    EXPECT_TRUE(fixture.editor.state().isEditingText);
    EXPECT_NEAR(fixture.editor.state().textAnchor.x(), 0.35, 1e-9);
    // An empty text adds no overlay. The caption stays the only one, which is why the list is
    // empty after its removal below.
    notifier.commitText("");

    // A tap on the overlay selects it; a drag then moves it.
    QTest::mouseClick(&surface, Qt::LeftButton, Qt::NoModifier, box.center().toPoint());
    EXPECT_EQ(fixture.editor.state().selectedOverlay, 0);
    dragFrom(surface, box.center().toPoint(), box.center().toPoint() + QPoint(40, 30));
    // The caption started in the middle: 0.5 plus 40 / 400 across and 0.5 plus 30 / 300 down.
    EXPECT_NEAR(overlayPosition(fixture.item().overlays.at(0)).x(), 0.6, 1e-9);
    EXPECT_NEAR(overlayPosition(fixture.item().overlays.at(0)).y(), 0.6, 1e-9);

    // A grip drag resizes about the centre by the distance ratio.
    const double scale = overlayScale(fixture.item().overlays.at(0));
    const ImageMarkupOverlay& moved = fixture.item().overlays.at(0);
    const QPointF grip = handleCentresFor(moved, kWhole)[3];
    const QPointF centre(overlayPosition(moved).x() * 400, overlayPosition(moved).y() * 300);
    // One and a half times as far from the centre in the same direction, so the scale should grow
    // by 1.5. The tolerance allows for rounding both ends to whole pixels.
    const QPointF outward = centre + (grip - centre) * 1.5;
    dragFrom(surface, grip.toPoint(), outward.toPoint());
    EXPECT_NEAR(overlayScale(fixture.item().overlays.at(0)) / scale, 1.5, 0.05);

    // The confirm badge deselects; the remove badge removes as one step.
    QTest::mouseClick(&surface, Qt::LeftButton, Qt::NoModifier,
                      confirmBadgeCentreFor(fixture.item().overlays.at(0), kWhole).toPoint());
    EXPECT_FALSE(fixture.editor.state().selectedOverlay);
    // The confirm badge has just cleared the selection, so it is set again before the remove badge
    // is used. The steps are counted after this, leaving just the removal to be measured.
    notifier.selectOverlay(0);
    const int before = int(fixture.item().undoStack.size());
    QTest::mouseClick(&surface, Qt::LeftButton, Qt::NoModifier,
                      removeBadgeCentreFor(fixture.item().overlays.at(0), kWhole).toPoint());
    EXPECT_TRUE(fixture.item().overlays.isEmpty());
    EXPECT_EQ(fixture.item().undoStack.size(), before + 1);
    notifier.undo();
    // One undo brings the overlay back, so the removal was a single, complete step.
    EXPECT_EQ(fixture.item().overlays.size(), 1);
}
