/*
 * Checks crop and overlay geometry against worked numbers. Crops are fractions of the image, so 0
 * and 1 are its edges at any pixel size, and a locked shape's width over height is its ratio
 * divided by the image's aspect. Tables pair a start crop, a handle and a step with the expected
 * edges, while loops over the handles check that results stay inside the image. The last tests
 * cover turns, flips and overlays, whose layout is in pixels.
 */
#include "features/image_markup/domain/entities/markup_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Sums such as 0.2 + 0.1 are not exact in binary, so edges are compared with this slack.
constexpr double kGeometryEps = 1e-9;

void expectRect(const MarkupRect& actual, const MarkupRect& expected, const std::string& label) {
    EXPECT_NEAR(actual.left, expected.left, kGeometryEps) << label;
    EXPECT_NEAR(actual.top, expected.top, kGeometryEps) << label;
    EXPECT_NEAR(actual.right, expected.right, kGeometryEps) << label;
    EXPECT_NEAR(actual.bottom, expected.bottom, kGeometryEps) << label;
}

// A NaN edge fails too, since comparisons with NaN are false.
bool insideImage(const MarkupRect& rect) {
    return rect.left >= -kGeometryEps && rect.top >= -kGeometryEps &&
           rect.right <= 1 + kGeometryEps && rect.bottom <= 1 + kGeometryEps &&
           rect.left <= rect.right && rect.top <= rect.bottom;
}

} // namespace

// The part of a step across the handle's axis is ignored: right with {-0.1, 0.3} moves the right
// edge to 0.7 and nothing else. Steps past the image stop at its edge, so 0.8 + 0.5 gives 1.
TEST(MarkupGeometryTest, ResizeFreeMovesOnlyTheHandlesSides) {
    const MarkupRect crop{0.2, 0.2, 0.8, 0.8};
    struct Row {
        CropHandle handle;
        QPointF step;
        MarkupRect expected;
    };
    const Row rows[] = {
        {CropHandle::topLeft, {0.1, 0.1}, {0.3, 0.3, 0.8, 0.8}},
        {CropHandle::top, {0.1, 0.1}, {0.2, 0.3, 0.8, 0.8}},
        {CropHandle::topRight, {0.1, -0.1}, {0.2, 0.1, 0.9, 0.8}},
        {CropHandle::right, {-0.1, 0.3}, {0.2, 0.2, 0.7, 0.8}},
        {CropHandle::bottomRight, {0.5, 0.5}, {0.2, 0.2, 1, 1}},
        {CropHandle::bottom, {0.4, -0.1}, {0.2, 0.2, 0.8, 0.7}},
        {CropHandle::bottomLeft, {-0.5, 0.1}, {0, 0.2, 0.8, 0.9}},
        {CropHandle::left, {0.1, 0.4}, {0.3, 0.2, 0.8, 0.8}},
        // Past the opposite edge: stops at the 0.05 span.
        {CropHandle::left, {0.9, 0}, {0.75, 0.2, 0.8, 0.8}},
        {CropHandle::top, {0, 0.9}, {0.2, 0.75, 0.8, 0.8}},
        {CropHandle::right, {-0.9, 0}, {0.2, 0.2, 0.25, 0.8}},
        {CropHandle::bottom, {0, -0.9}, {0.2, 0.2, 0.8, 0.25}},
    };
    for (const Row& row : rows) {
        expectRect(resizeFree(crop, row.step, row.handle), row.expected,
                   "handle " + std::to_string(int(row.handle)));
    }
}

TEST(MarkupGeometryTest, LockToShapeOnAWideImage) {
    // r1x1 on a 2:1 image: 0.5 wide for every 1 high.
    const double imageAspect = 2;
    const MarkupRect square{0.25, 0, 0.75, 1};
    struct Row {
        const char* label;
        MarkupRect crop;
        CropHandle handle;
        QPointF step;
        MarkupRect expected;
    };
    // One length follows the drag and the other is derived, here height = 2 × width. Bottom by 0.2
    // makes the height 0.6 and the width 0.3, spread evenly about x 0.5 to give 0.35 and 0.65. In
    // the equal corner a leading height would give 0.5 by 0.25 instead of 0.6 by 0.3. At the floor
    // a width of 0.05 needs a height of 0.1, so top stops at 0.7.
    const Row rows[] = {
        {"drag right by 0.2 leaves the crop unchanged",
         square,
         CropHandle::right,
         {0.2, 0},
         square},
        {"top keeps the centre",
         {0.25, 0.2, 0.75, 0.8},
         CropHandle::top,
         {0, 0.1},
         {0.375, 0.3, 0.625, 0.8}},
        {"bottom anchors the top edge",
         {0.4, 0.2, 0.6, 0.6},
         CropHandle::bottom,
         {0, 0.2},
         {0.35, 0.2, 0.65, 0.8}},
        {"left anchors the right edge",
         {0.4, 0.2, 0.6, 0.6},
         CropHandle::left,
         {-0.1, 0},
         {0.3, 0.1, 0.6, 0.7}},
        {"corner: the larger change leads",
         {0.4, 0.2, 0.6, 0.6},
         CropHandle::bottomRight,
         {0.05, 0.3},
         {0.4, 0.2, 0.75, 0.9}},
        {"the equal-change corner lets the width lead",
         {0.4, 0.2, 0.6, 0.6},
         CropHandle::bottomRight,
         {0.1, 0.1},
         {0.4, 0.2, 0.7, 0.8}},
        {"the 0.05 floor",
         {0.4, 0.4, 0.6, 0.8},
         CropHandle::top,
         {0, 0.9},
         {0.475, 0.7, 0.525, 0.8}},
    };
    for (const Row& row : rows) {
        expectRect(resizeCrop(row.crop, row.step, row.handle, 1.0, imageAspect), row.expected,
                   row.label);
    }
}

TEST(MarkupGeometryTest, LockedShapesStayInsideAndKeepTheirShape) {
    // Counting to 7 reaches each handle as long as CropHandle numbers its eight values from 0
    // without gaps.
    for (int h = 0; h < 8; ++h) {
        const auto handle = static_cast<CropHandle>(h);
        MarkupRect crop = fitAspect(4.0 / 3.0, 1.5);
        for (int step = 0; step < 40; ++step) {
            // Sine and cosine at different rates give repeatable steps of up to 0.2 either way.
            // Each result is the next start, so drift would build up over the 40 steps.
            const QPointF delta(std::sin(step) * 0.2, std::cos(step * 1.3) * 0.2);
            crop = resizeCrop(crop, delta, handle, 4.0 / 3.0, 1.5);
            ASSERT_TRUE(insideImage(crop)) << "handle " << h << " step " << step;
            EXPECT_NEAR(crop.width() / crop.height(), (4.0 / 3.0) / 1.5, 1e-6);
            // The shape is about 0.889 wide for 1 high, so the width is the shorter side and its
            // floor covers the height too.
            EXPECT_GE(crop.width(), kMinCropSpan - kGeometryEps);
        }
    }
}

TEST(MarkupGeometryTest, AnExtremeAspectNearAnEdgeStaysInside) {
    // 3:2 on an image 40 times wider than high: narrower than the minimum span.
    const MarkupRect fitted = fitAspect(1.5, 40);
    ASSERT_LT(fitted.width(), kMinCropSpan);
    const MarkupRect atLeftEdge{0, 0, fitted.width(), 1};
    // The width is 1.5 / 40 = 0.0375, so left is 0.9625 here. Widening to 0.05 from that edge
    // would end at 1.0125, outside the image.
    const MarkupRect atRightEdge{1 - fitted.width(), 0, 1, 1};
    for (const MarkupRect& crop : {atLeftEdge, atRightEdge}) {
        for (int h = 0; h < 8; ++h) {
            for (const QPointF step : {QPointF(-0.3, -0.3), QPointF(0.3, 0.3), QPointF(0, 0)}) {
                const auto handle = static_cast<CropHandle>(h);
                EXPECT_TRUE(insideImage(resizeFree(crop, step, handle))) << h;
                EXPECT_TRUE(insideImage(resizeCrop(crop, step, handle, 1.5, 40))) << h;
                EXPECT_TRUE(insideImage(resizeCrop(crop, step, handle, std::nullopt, 40))) << h;
            }
        }
    }
}

TEST(MarkupGeometryTest, NonFiniteInputsNeverLeaveTheImage) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const MarkupRect crop{0.2, 0.2, 0.8, 0.8};
    expectRect(resizeCrop(crop, {nan, inf}, CropHandle::bottomRight, 1.0, 1.0), crop,
               "a NaN step is no step");
    // Without a usable image aspect the ratio cannot be turned into fractions, so the height stays
    // at 0.6 while the width grows to 0.7.
    expectRect(resizeCrop(crop, {0.1, 0}, CropHandle::right, 1.0, nan), {0.2, 0.2, 0.9, 0.8},
               "no aspect: free");
    expectRect(fitAspect(inf, 1), MarkupRect::full(), "fitAspect of infinity");
}

TEST(MarkupGeometryTest, FitAspectRows) {
    struct Row {
        double ratio;
        double imageAspect;
        MarkupRect expected;
    };
    // A ratio or image aspect of zero or less gives the full image. Otherwise their quotient picks
    // the full side: 1 / 2 = 0.5 keeps the height and halves the width, 1 / 0.5 = 2 does the
    // reverse.
    const Row rows[] = {
        {4.0 / 3.0, 0, MarkupRect::full()}, {0, 1.5, MarkupRect::full()},
        {-1, 1.5, MarkupRect::full()},      {1, 2, {0.25, 0, 0.75, 1}},
        {1, 0.5, {0, 0.25, 1, 0.75}},       {1.5, 1.5, MarkupRect::full()},
    };
    for (const Row& row : rows) {
        expectRect(fitAspect(row.ratio, row.imageAspect), row.expected,
                   std::to_string(row.ratio) + "/" + std::to_string(row.imageAspect));
    }
}

TEST(MarkupGeometryTest, TurnsAndMirrorsComeBackToTheStart) {
    const MarkupRect crop{0.1, 0.2, 0.7, 0.9};
    // A clockwise turn sends (x, y) to (1 - y, x), so left becomes 1 - 0.9 = 0.1 and right 1 - 0.2
    // = 0.8.
    expectRect(rotateRectCw(crop), {0.1, 0.1, 0.8, 0.7}, "one turn");
    expectRect(rotateRectCw(rotateRectCw(rotateRectCw(rotateRectCw(crop)))), crop, "four turns");
    expectRect(flipRectH(crop), {0.3, 0.2, 0.9, 0.9}, "one flip");
    expectRect(flipRectH(flipRectH(crop)), crop, "two flips");
    EXPECT_EQ(rotatePointCw({0.2, 0.3}), QPointF(0.7, 0.2));
}

TEST(MarkupGeometryTest, OverlayScalesAreClampedAndMovesAreNot) {
    const ImageMarkupOverlay text = TextOverlay{{0.5, 0.5}, 0.1, QStringLiteral("hi")};
    EXPECT_DOUBLE_EQ(overlayScale(scaledTo(text, 0.9)), 0.5);
    EXPECT_DOUBLE_EQ(overlayScale(scaledTo(text, 0.001)), 0.02);
    const ImageMarkupOverlay sticker = StickerOverlay{{0.5, 0.5}, 0.1, QStringLiteral("a"), 2};
    EXPECT_DOUBLE_EQ(overlayScale(scaledTo(sticker, 0.3)), 0.3);
    EXPECT_EQ(overlayPosition(movedTo(sticker, {1.4, -0.2})), QPointF(1.4, -0.2));
    // std::get throws if the move changed the kind of overlay, so this checks kind and asset
    // together.
    EXPECT_EQ(std::get<StickerOverlay>(movedTo(sticker, {0.1, 0.1})).asset, QStringLiteral("a"));
}

TEST(MarkupGeometryTest, OverlayLayoutAndBounds) {
    // A 50-pixel-wide image still gets an 8-pixel font.
    const TextOverlay tiny{{0.5, 0.5}, 0.1, QStringLiteral("hello"), 0xFFFFFFFF, 0.7};
    EXPECT_EQ(layoutOverlay(tiny, {50, 50}).font().pixelSize(), 8);
    // The font size follows the image's width, 0.1 × 1000; the height would give 50.
    EXPECT_EQ(layoutOverlay(tiny, {1000, 500}).font().pixelSize(), 100);

    // Wrapped at width × wrapFraction, centred on the overlay's centre, 1.2 lines high.
    const TextOverlay longText{
        {0.5, 0.5}, 0.05, QStringLiteral("one two three four five six"), 0xFFFFFFFF, 0.2};
    // The font is 0.05 × 1000 = 50 pixels, so a line is 60 high and the wrap width 200.
    const LaidOutText laid = layoutOverlay(longText, {1000, 1000});
    EXPECT_LE(laid.size().width(), 200.5);
    EXPECT_GT(laid.size().height(), 50 * 1.2 * 1.5) << "more than one line";
    // Asks for whole lines without fixing how many, because the breaks depend on the font.
    EXPECT_NEAR(std::fmod(laid.size().height(), 60.0), 0, 1e-6);
    const QRectF box = overlayBounds(longText, {1000, 1000});
    EXPECT_NEAR(box.center().x(), 500, 1e-9);
    EXPECT_NEAR(box.center().y(), 500, 1e-9);

    // Stickers: scale × width high (at least 8), aspect times as wide.
    EXPECT_EQ(overlayBounds(StickerOverlay{{0.5, 0.25}, 0.1, "s", 2}, {800, 400}),
              QRectF(400 - 80, 100 - 40, 160, 80));
    EXPECT_EQ(overlayBounds(StickerOverlay{{0, 0}, 0.02, "s", 1}, {100, 100}).height(), 8);
}
