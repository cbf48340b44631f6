#include "features/image_markup/presentation/widgets/image_edit_preview.h"
#include "image_markup_test_support.h"

#include <QPointingDevice>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// A 400 × 300 photo in a preview of the same size, so the fitted box is the whole
// preview (or, cropped, its middle).
class ZoomHarness {
public:
    explicit ZoomHarness(bool zoomable, MarkupRect crop = MarkupRect::full()) {
        photo_ = dir_.filePath("photo.png");
        writeSolidImage(photo_, {400, 300}, Qt::darkCyan);
        ImageEditItem item = markupItem("photo.png", photo_);
        item.crop = crop;
        const QString other = dir_.filePath("second.png");
        writeSolidImage(other, {400, 300}, Qt::darkMagenta);
        ImageEditItem second = markupItem("second.png", other);
        editor.notifier().load({item, second}, 10, true);
        preview =
            std::make_unique<ImageEditPreview>(editor.container(), EditorHarness::key, zoomable);
        preview->resize(400, 300);
        preview->show();
        spinEventsUntil([&] { return preview->clipBox()->isVisible(); });
    }

    QWidget* box() const { return preview->clipBox(); }

    // Wheel notches at a point of the fitted box, sent to what lies under it (the box or
    // the tool's surface over it).
    void wheel(QPointF atInBox, double notches) {
        QWidget* target = preview->surface() ? preview->surface() : box();
        const QPointF local = target->mapFrom(box(), atInBox);
        QWheelEvent event(local, target->mapToGlobal(local), QPoint(),
                          QPoint(0, static_cast<int>(std::lround(notches * 120))), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(target, &event);
    }

    // Two fingers `from` apart about `centre`, spread to `to` apart.
    void pinch(QPoint centre, int from, int to) {
        QTest::touchEvent(box(), touch)
            .press(0, centre - QPoint(from / 2, 0))
            .press(1, centre + QPoint(from / 2, 0));
        QTest::touchEvent(box(), touch)
            .move(0, centre - QPoint(to / 2, 0))
            .move(1, centre + QPoint(to / 2, 0));
        QTest::touchEvent(box(), touch)
            .release(0, centre - QPoint(to / 2, 0))
            .release(1, centre + QPoint(to / 2, 0));
    }

    void mouseDrag(QWidget* target, QPoint fromInBox, QPoint toInBox) {
        const QPoint from = target->mapFrom(box(), fromInBox);
        const QPoint to = target->mapFrom(box(), toInBox);
        QTest::mousePress(target, Qt::LeftButton, {}, from);
        QTest::mouseMove(target, (from + to) / 2);
        QTest::mouseMove(target, to);
        QTest::mouseRelease(target, Qt::LeftButton, {}, to);
    }

    QTemporaryDir dir_;
    QString photo_;
    EditorHarness editor;
    std::unique_ptr<ImageEditPreview> preview;
    QPointingDevice* touch = QTest::createTouchDevice();
};

void expectPoint(QPointF actual, QPointF expected, const char* label) {
    EXPECT_NEAR(actual.x(), expected.x(), 0.01) << label;
    EXPECT_NEAR(actual.y(), expected.y(), 0.01) << label;
}

} // namespace

TEST(ImageEditPreviewZoomTest, WheelZoomClampsBetweenOneAndFiveAboutThePointer) {
    struct Row {
        const char* label;
        double notches;
        double zoom;
    };
    const Row rows[] = {
        {"one notch in", 1, 1.25},
        {"twenty notches in stop at 5", 20, 5},
        {"out from 1 stays at 1", -3, 1},
        {"two notches in", 2, 1.5625},
    };
    for (const Row& row : rows) {
        ZoomHarness h(true);
        const QPointF at(100, 60);
        h.wheel(at, row.notches);
        EXPECT_NEAR(h.preview->zoom(), row.zoom, 1e-9) << row.label;
        // The image point under the pointer stays under it, unless a bound held the view.
        if (row.zoom > 1 && row.zoom < ImageEditPreview::kMaxZoom) {
            expectPoint((at - h.preview->zoomPan()) / h.preview->zoom(), at, row.label);
            EXPECT_EQ(h.preview->canvas()->size(), (QSizeF(400, 300) * row.zoom).toSize())
                << row.label;
        }
    }
    // Back out far: never below 1, and then the view is exactly the fitted box again.
    ZoomHarness h(true);
    h.wheel({300, 200}, 4);
    h.wheel({50, 50}, -40);
    EXPECT_EQ(h.preview->zoom(), 1.0);
    EXPECT_EQ(h.preview->zoomPan(), QPointF());
    EXPECT_EQ(h.preview->canvas()->geometry(), QRect(0, 0, 400, 300));
}

TEST(ImageEditPreviewZoomTest, APinchZoomsAndAStrokeAtTwiceLandsWhereDrawn) {
    struct Row {
        const char* label;
        MarkupRect crop;
        QPoint pinchCentre;
        QPoint from;
        QPoint to;
        QPointF expectedFrom;
        QPointF expectedTo;
    };
    // Uncropped: the fitted box is 400 × 300; twice about its centre shows the middle
    // quarter, so box (100, 75) is image (0.375, 0.375).
    // The right half cropped: the box is 200 × 300 at (100, 0) and the whole image is laid
    // out 400 × 300 from −200; twice about the box's centre, box (50, 75) is image
    // (0.6875, 0.375).
    const Row rows[] = {
        {"uncropped",
         MarkupRect::full(),
         {200, 150},
         {100, 75},
         {300, 225},
         {0.375, 0.375},
         {0.625, 0.625}},
        {"the right half",
         MarkupRect{0.5, 0, 1, 1},
         {100, 150},
         {50, 75},
         {150, 225},
         {0.6875, 0.375},
         {0.8125, 0.625}},
    };
    for (const Row& row : rows) {
        ZoomHarness h(true, row.crop);
        h.editor.notifier().setTool(MarkupTool::draw);
        ASSERT_NE(h.preview->surface(), nullptr) << row.label;
        h.pinch(row.pinchCentre, 60, 120);
        EXPECT_NEAR(h.preview->zoom(), 2.0, 1e-9) << row.label;
        // Two fingers on the pen's surface drew nothing.
        EXPECT_TRUE(h.editor.state().current()->strokes.isEmpty()) << row.label;
        // Pinching with a tool zooms but a drag draws rather than pans.
        const QPointF pan = h.preview->zoomPan();
        h.mouseDrag(h.preview->surface(), row.from, row.to);
        EXPECT_EQ(h.preview->zoomPan(), pan) << row.label;
        const QList<ImageMarkupStroke> strokes = h.editor.state().current()->strokes;
        ASSERT_EQ(strokes.size(), 1) << row.label;
        expectPoint(strokes.first().points.first(), row.expectedFrom, row.label);
        expectPoint(strokes.first().points.last(), row.expectedTo, row.label);
        // The pen keeps the width it has at 1×: the zoom only magnifies it.
        EXPECT_NEAR(strokes.first().width, h.editor.state().strokeSize / 979.0, 1e-12) << row.label;
    }
}

TEST(ImageEditPreviewZoomTest, PanningIsBoundedToTheZoomedImage) {
    struct Row {
        const char* label;
        bool byTouch;
        QPoint shift;
        QPointF pan;
    };
    // At 2× about the centre the pan starts at (−200, −150) and may run from (−400, −300)
    // to (0, 0).
    const Row rows[] = {
        {"a small drag moves by as much", false, {30, -20}, {-170, -170}},
        {"far right and down stops at the top-left edge", false, {900, 900}, {0, 0}},
        {"far left and up stops at the bottom-right edge", false, {-900, -900}, {-400, -300}},
        {"one finger pans too", true, {-40, 25}, {-240, -125}},
        {"one finger, far", true, {-2000, 2000}, {-400, 0}},
    };
    for (const Row& row : rows) {
        ZoomHarness h(true);
        h.pinch({200, 150}, 50, 100);
        ASSERT_NEAR(h.preview->zoom(), 2.0, 1e-9) << row.label;
        expectPoint(h.preview->zoomPan(), {-200, -150}, row.label);
        const QPoint start(200, 150);
        if (row.byTouch) {
            QTest::touchEvent(h.box(), h.touch).press(0, start);
            QTest::touchEvent(h.box(), h.touch).move(0, start + row.shift);
            QTest::touchEvent(h.box(), h.touch).release(0, start + row.shift);
        } else {
            h.mouseDrag(h.box(), start, start + row.shift);
        }
        expectPoint(h.preview->zoomPan(), row.pan, row.label);
        const QRect layers = h.preview->canvas()->geometry();
        EXPECT_TRUE(layers.contains(h.box()->rect())) << row.label;
    }
}

TEST(ImageEditPreviewZoomTest, WhereTheZoomHoldsAndWhereItStartsAfresh) {
    // The desktop layout never zooms.
    {
        ZoomHarness h(false);
        h.wheel({200, 150}, 3);
        h.pinch({200, 150}, 50, 150);
        EXPECT_EQ(h.preview->zoom(), 1.0);
        EXPECT_EQ(h.preview->canvas()->geometry(), QRect(0, 0, 400, 300));
    }
    struct Row {
        const char* label;
        std::function<void(ImageEditNotifier&)> change;
        double zoom;
    };
    const Row rows[] = {
        {"a pen colour keeps it", [](ImageEditNotifier& n) { n.setStrokeColor(0xFF00FF00); },
         1.5625},
        {"the pen tool keeps it", [](ImageEditNotifier& n) { n.setTool(MarkupTool::draw); },
         1.5625},
        {"cropping shows the whole image at 1×",
         [](ImageEditNotifier& n) { n.setTool(MarkupTool::crop); }, 1},
        {"a turn starts afresh", [](ImageEditNotifier& n) { n.rotate(4.0 / 3); }, 1},
        {"another image starts afresh", [](ImageEditNotifier& n) { n.select(1); }, 1},
    };
    for (const Row& row : rows) {
        ZoomHarness h(true);
        h.wheel({200, 150}, 2);
        ASSERT_NEAR(h.preview->zoom(), 1.5625, 1e-9) << row.label;
        row.change(h.editor.notifier());
        spinEventsUntil([&] { return h.preview->clipBox()->isVisible(); });
        EXPECT_NEAR(h.preview->zoom(), row.zoom, 1e-9) << row.label;
    }
    // While cropping the wheel does nothing; after "Done" the zoom begins at 1× again.
    ZoomHarness h(true);
    h.wheel({200, 150}, 2);
    h.editor.notifier().setTool(MarkupTool::crop);
    h.wheel({200, 150}, 2);
    EXPECT_EQ(h.preview->zoom(), 1.0);
    EXPECT_EQ(h.preview->surface()->size(), QSize(400, 300));
    h.editor.notifier().closeCrop();
    EXPECT_EQ(h.preview->zoom(), 1.0);
    // The wheel over the pen's surface still reaches the zoom.
    h.editor.notifier().setTool(MarkupTool::draw);
    h.wheel({200, 150}, 1);
    EXPECT_NEAR(h.preview->zoom(), 1.25, 1e-9);
    EXPECT_EQ(h.preview->surface()->size(), QSize(500, 375));
}

TEST(ImageEditPreviewZoomTest, KeyboardZoomsInOutAndResets) {
    ZoomHarness h(true);
    h.preview->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(h.preview.get()));
    struct Step {
        const char* label;
        QKeyCombination key;
        double zoom;
    };
    const Step steps[] = {
        {"Ctrl+=", Qt::CTRL | Qt::Key_Equal, 1.25},    {"Ctrl++", Qt::CTRL | Qt::Key_Plus, 1.5625},
        {"Ctrl+-", Qt::CTRL | Qt::Key_Minus, 1.25},    {"Ctrl+0", Qt::CTRL | Qt::Key_0, 1},
        {"Ctrl+- at 1×", Qt::CTRL | Qt::Key_Minus, 1},
    };
    for (const Step& step : steps) {
        QTest::keyClick(h.preview.get(), step.key.key(), step.key.keyboardModifiers());
        EXPECT_NEAR(h.preview->zoom(), step.zoom, 1e-9) << step.label;
    }
    // Keys zoom about the box's centre.
    QTest::keyClick(h.preview.get(), Qt::Key_Equal, Qt::ControlModifier);
    expectPoint((QPointF(200, 150) - h.preview->zoomPan()) / h.preview->zoom(), {200, 150},
                "centre");
}
