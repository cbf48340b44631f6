/*
 * Checks the markup painters, the compositor that renders an edit to a PNG and the cache that
 * keeps painted strokes between frames. Drawing goes either to a recording device, whose
 * operations give exact pens, brushes and bounds, or to a QImage, whose pixels show the result.
 * Strokes and overlays are fractions scaled to the canvas size passed to paint, while the crop
 * rectangle is in pixels.
 */
#include "features/image_markup/data/markup_sticker_images.h"
#include "features/image_markup/domain/entities/markup_geometry.h"
#include "features/image_markup/presentation/widgets/image_markup_compositor.h"
#include "features/image_markup/presentation/widgets/markup_painters.h"
#include "framework/async/coro.h"
#include "recording_paint_device.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

// PNG is lossless, so the exact colours painted in a test survive encoding and decoding.
QByteArray pngOf(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "png");
    return bytes;
}

} // namespace

TEST(MarkupPaintersTest, StrokesHaveAFloorAndDots) {
    RecordingPaintDevice device(QSize(500, 500));
    {
        // The scope ends the painter, and with it any pending drawing, before ops() is read.
        QPainter painter(&device);
        // 0.0001 × 500 is 0.05 pixels, raised to 1.2. The dot is 0.02 × 500 = 10 across, at x 0.8
        // × 500 = 400.
        ImageMarkupPainter{{ImageMarkupStroke{{{0.1, 0.1}, {0.5, 0.5}}, 0xFFFF0000, 0.0001},
                            ImageMarkupStroke{{{0.8, 0.2}}, 0xFF0000FF, 0.02}}}
            .paint(painter, QSizeF(500, 500));
    }
    const QList<RecordedPaintOp> ops = device.ops();
    ASSERT_EQ(ops.size(), 2);
    EXPECT_DOUBLE_EQ(ops[0].penWidth, 1.2) << "1.2 pixels at least";
    EXPECT_EQ(ops[0].penColor, QColor(0xFFFF0000));
    // A one-point stroke is a filled dot of half the width's radius.
    EXPECT_EQ(ops[1].brushColor, QColor(0xFF0000FF));
    EXPECT_NEAR(ops[1].bounds.width(), 10, 0.5);
    EXPECT_NEAR(ops[1].bounds.center().x(), 400, 0.5);

    RecordingPaintDevice empty(QSize(10, 10));
    {
        QPainter painter(&empty);
        // A canvas without width gives nothing to scale to, so even a valid stroke must record no
        // operation.
        ImageMarkupPainter{{ImageMarkupStroke{{{0.1, 0.1}}, 0xFFFF0000, 0.1}}}.paint(painter,
                                                                                     QSizeF(0, 10));
        ImageMarkupPainter{{ImageMarkupStroke{}}}.paint(painter, QSizeF(10, 10));
    }
    EXPECT_TRUE(empty.ops().isEmpty());
}

TEST(MarkupPaintersTest, BadgeAndGripCentres) {
    const QSizeF size(400, 300);
    const ImageMarkupOverlay corner = StickerOverlay{{1, 0}, 0.1, "s", 1};
    // The 40 × 40 box is centred on the canvas corner, so the badge would fall at (455, -62). It
    // is held 15 from the edges, half its 30 width, which keeps the whole disc on the canvas.
    EXPECT_EQ(removeBadgeCentreFor(corner, size), QPointF(385, 15));
    const auto grips = handleCentresFor(corner, size);
    EXPECT_EQ(grips[1], QPointF(395, 5)) << "the top-right grip is kept 5 inside";
    // The box of a 0.1 sticker at the centre is 40 × 40.
    const ImageMarkupOverlay centre = StickerOverlay{{0.5, 0.5}, 0.1, "s", 1};
    // The box starts at (180, 130) and the frame lies 4 outside it. Badges sit 31 right of the
    // frame's right side, and 38 above its top or below its bottom.
    EXPECT_EQ(handleCentresFor(centre, size)[0], QPointF(176, 126));
    EXPECT_EQ(removeBadgeCentreFor(centre, size), QPointF(224 + 31, 126 - 38));
    EXPECT_EQ(confirmBadgeCentreFor(centre, size), QPointF(224 + 31, 174 + 38));
    // A canvas narrower than 30: every badge centre's x is 15.
    EXPECT_EQ(removeBadgeCentreFor(centre, {20, 300}).x(), 15);
    EXPECT_EQ(confirmBadgeCentreFor(centre, {20, 300}).x(), 15);
    EXPECT_EQ(clampToBox({-3, 2}, {4, 4}), QPointF(5, 5));
}

TEST(MarkupPaintersTest, SelectionMarksOnlyOnTheSelectedOverlay) {
    const QList<ImageMarkupOverlay> overlays{StickerOverlay{{0.3, 0.3}, 0.1, "missing", 1},
                                             StickerOverlay{{0.7, 0.7}, 0.1, "missing", 1}};
    RecordingPaintDevice plain(QSize(400, 400));
    {
        QPainter painter(&plain);
        ImageMarkupOverlayPainter{overlays, std::nullopt, nullptr}.paint(painter, {400, 400});
    }
    EXPECT_TRUE(plain.ops().isEmpty()) << "a sticker not decoded paints nothing";

    RecordingPaintDevice selected(QSize(400, 400));
    {
        QPainter painter(&selected);
        // Index 1 selects the second overlay. No sticker is decoded, so what is recorded comes
        // from the selection marks, and marks on both overlays would make four badges.
        ImageMarkupOverlayPainter{overlays, 1, nullptr}.paint(painter, {400, 400});
    }
    // Frame twice, four grips, two badges with a cross of two lines and a tick.
    QColor crossColour;
    int badges = 0;
    for (const RecordedPaintOp& op : selected.ops()) {
        if (op.brushColor == QColor(Qt::white) && std::abs(op.bounds.width() - 30) < 1) {
            ++badges;
        }
        // Each line overwrites the last, so the colour tested is that of the final line recorded.
        if (op.kind == RecordedPaintOp::Kind::line) {
            crossColour = op.penColor;
        }
    }
    EXPECT_EQ(badges, 2);
    EXPECT_EQ(crossColour, QColor(0xFFEF4444));
}

TEST(MarkupPaintersTest, RepaintRules) {
    const QList<ImageMarkupStroke> strokes{ImageMarkupStroke{{{0, 0}}}};
    const ImageMarkupPainter first{strokes};
    EXPECT_FALSE(ImageMarkupPainter{strokes}.shouldRepaint(first)) << "the same list object";
    // Built by append because a plain QList copy would share its data with the first. Equal
    // contents do not prevent a repaint.
    QList<ImageMarkupStroke> equalCopy;
    equalCopy.append(strokes.first());
    EXPECT_TRUE(ImageMarkupPainter{equalCopy}.shouldRepaint(first)) << "another list object";
    EXPECT_FALSE(CropOverlayPainter{QRectF(1, 2, 3, 4)}.shouldRepaint(
        CropOverlayPainter{QRectF(1, 2, 3, 4)}))
        << "the crop by value";
    const QList<ImageMarkupOverlay> overlays{TextOverlay{}};
    EXPECT_TRUE((ImageMarkupOverlayPainter{overlays, 0, nullptr})
                    .shouldRepaint(ImageMarkupOverlayPainter{overlays, std::nullopt, nullptr}));
}

TEST(MarkupPaintersTest, CropGripsAreAtMostTwentyTwoLong) {
    struct Row {
        QRectF crop;
        double grip;
    };
    // Half the 20 width gives 10; half of 200 or of 100 is over 22 and is cut to it.
    const Row rows[] = {{QRectF(10, 10, 20, 40), 10}, {QRectF(0, 0, 200, 100), 22}};
    for (const Row& row : rows) {
        RecordingPaintDevice device(QSize(300, 300));
        {
            QPainter painter(&device);
            CropOverlayPainter{row.crop}.paint(painter, {300, 300});
        }
        const QList<RecordedPaintOp> paths = device.opsOf(RecordedPaintOp::Kind::path);
        ASSERT_FALSE(paths.isEmpty());
        const RecordedPaintOp& grips = paths.last();
        // Half of this pen is the 1.5 inset checked below, which puts the line's outer side on the
        // crop's edge.
        EXPECT_EQ(grips.penWidth, 3);
        EXPECT_EQ(grips.penColor, QColor(Qt::white));
        // The first segment runs from the inset top-left corner to the right.
        const QPainterPath::Element from = grips.path.elementAt(0);
        const QPainterPath::Element to = grips.path.elementAt(1);
        EXPECT_NEAR(to.x - from.x, row.grip, 1e-9);
        EXPECT_NEAR(from.x, row.crop.left() + 1.5, 1e-9);
    }
}

TEST(MarkupPaintersTest, TheCompositeTurnsThenMirrorsThenPaints) {
    // 40 × 20, its top-left quadrant black.
    QImage source(40, 20, QImage::Format_RGB32);
    source.fill(Qt::white);
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 20; ++x) {
            source.setPixelColor(x, y, Qt::black);
        }
    }
    // The order shows in the pixels: mirroring before the turn would put the black quadrant at the
    // bottom right. The dot's centre is 0.75 × 20 = 15 across and 0.75 × 40 = 30 down the turned
    // picture.
    const MarkupComposite composite{
        pngOf(source), 1, true, {ImageMarkupStroke{{{0.75, 0.75}}, 0xFFFF0000, 0.2}}, {}, {}};
    const QImage out = QImage::fromData(ImageMarkupCompositor::render(composite), "png");
    // One quarter turn swaps the sides. The ASSERT keeps the pixel reads below within the image.
    ASSERT_EQ(out.size(), QSize(20, 40));
    // A turn carries the quadrant to the top right; the mirror then to the top left.
    EXPECT_EQ(out.pixelColor(2, 2), QColor(Qt::black));
    EXPECT_EQ(out.pixelColor(17, 2), QColor(Qt::white));
    EXPECT_EQ(out.pixelColor(2, 30), QColor(Qt::white));
    // Strokes are placed on the image as shown.
    EXPECT_EQ(out.pixelColor(15, 30), QColor(Qt::red));
    EXPECT_EQ(out.pixelColor(5, 10), QColor(Qt::black));

    EXPECT_THROW(ImageMarkupCompositor::render(MarkupComposite{"junk", 0, false, {}, {}, {}}),
                 std::runtime_error);
}

TEST(MarkupPaintersTest, TheStrokeLayerRasterisesOnlyWhatChanged) {
    QList<ImageMarkupStroke> strokes{ImageMarkupStroke{{{0.1, 0.1}, {0.9, 0.1}}, 0xFFFF0000, 0.05},
                                     ImageMarkupStroke{{{0.5, 0.5}}, 0xFF0000FF, 0.1}};
    StrokeLayerCache cache;
    QImage frame(100, 100, QImage::Format_ARGB32_Premultiplied);
    const auto paint = [&](const QList<ImageMarkupStroke>& list, QSizeF size = {100, 100}) {
        // The frame is wiped on each call, so when nothing is rasterised the strokes seen must
        // come from the kept layer.
        frame.fill(Qt::white);
        QPainter painter(&frame);
        cache.paint(painter, ImageMarkupPainter{list}, size);
        return cache.lastRasterised();
    };
    EXPECT_EQ(paint(strokes), 2);
    EXPECT_EQ(paint(strokes), 0) << "the same list: the kept layer";
    EXPECT_EQ(frame.pixelColor(50, 50), QColor(Qt::blue));
    QList<ImageMarkupStroke> grown = strokes;
    // The earlier strokes still lead the longer list unchanged, so the new one can go on top of
    // the kept layer.
    grown.append(ImageMarkupStroke{{{0.2, 0.8}}, 0xFF00FF00, 0.1});
    EXPECT_EQ(paint(grown), 1) << "only the added stroke";
    EXPECT_EQ(frame.pixelColor(20, 80), QColor(Qt::green));
    EXPECT_EQ(frame.pixelColor(50, 10), QColor(Qt::red));
    // Undo: a shorter list is painted afresh, without the removed stroke.
    EXPECT_EQ(paint(strokes), 2);
    EXPECT_EQ(frame.pixelColor(20, 80), QColor(Qt::white));
    // Positions and widths scale with the canvas, so a layer made for 100 × 100 does not fit 50 ×
    // 50.
    EXPECT_EQ(paint(strokes, {50, 50}), 2) << "another size";
}

TEST(MarkupPaintersTest, ASeededItemThroughEveryLayer) {
    // A crop, a stroke, a text and a decoded sticker over a plain blue photo.
    auto stickers = std::make_shared<MarkupStickerImages>();
    const QString asset = QStringLiteral("assets/images/stickers/original/done.webp");
    // Runs the load to its end here: a sticker not yet decoded paints nothing, and the check on
    // its pixel would fail.
    const auto loaded = runTask(stickers->load(asset));
    ASSERT_TRUE(loaded && loaded->isSuccess());
    const QSizeF size(400, 300);
    const QList<ImageMarkupStroke> strokes{
        ImageMarkupStroke{{{0.1, 0.8}, {0.4, 0.8}}, 0xFFFF0000, 0.02}};
    const QList<ImageMarkupOverlay> overlays{
        TextOverlay{{0.5, 0.2}, 0.08, QStringLiteral("Hello"), 0xFFFFFF00, 0.7},
        StickerOverlay{{0.75, 0.6}, 0.2, asset, 1}};
    QImage frame(size.toSize(), QImage::Format_ARGB32_Premultiplied);
    frame.fill(Qt::blue);
    {
        QPainter painter(&frame);
        ImageMarkupPainter{strokes}.paint(painter, size);
        ImageMarkupOverlayPainter{overlays, 1, stickers}.paint(painter, size);
        CropOverlayPainter{QRectF(40, 30, 320, 240)}.paint(painter, size);
    }
    EXPECT_EQ(frame.pixelColor(100, 240), QColor(Qt::red)) << "the stroke";
    EXPECT_NE(frame.pixelColor(300, 180), QColor(Qt::blue)) << "the sticker";
    // The crop's top is 30, and the 3-wide grip covers y 30 to 33 around the middle, x 200.
    EXPECT_EQ(frame.pixelColor(200, 31), QColor(Qt::white)) << "the crop frame's top grip";
    // The text's glyphs in its colour somewhere in its box.
    const QRectF textBox = overlayBounds(overlays.first(), size);
    bool yellow = false;
    // Glyph edges are blended and their place depends on the font, so one pixel of pure yellow
    // anywhere in the box is enough.
    for (int y = int(textBox.top()); y < int(textBox.bottom()) && !yellow; ++y) {
        for (int x = int(textBox.left()); x < int(textBox.right()) && !yellow; ++x) {
            yellow = frame.pixelColor(x, y) == QColor(Qt::yellow);
        }
    }
    EXPECT_TRUE(yellow);
    // The remove badge of the selected sticker, white with its red cross.
    const QPointF badge = removeBadgeCentreFor(overlays.last(), size);
    // Ten left of the centre is within the badge's 15 radius but clear of the cross.
    EXPECT_EQ(frame.pixelColor((badge + QPointF(-10, 0)).toPoint()), QColor(Qt::white));
}
