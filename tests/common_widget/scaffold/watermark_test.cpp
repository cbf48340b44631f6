/*
 * Tests a text stamp repeated at an angle over a page, from its arithmetic up to its pixels.
 * WatermarkPainter turns parameters into a tile layout, lists the tiles that cover an area and
 * decides whether a new painter would draw something different. TiledWatermark places that painter
 * over a parent widget, where it has to follow the parent's size, stay on top and let clicks pass.
 * The glyph images are a shared, read-only list compared by identity, so the provider has to
 * return the same list on each read.
 */
#include "common_widget/watermark/tiled_watermark.h"
#include "common_widget/watermark/watermark_icons_provider.h"

#include "framework/state/provider_container.h"

#include <QApplication>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Each call makes a new list, even for the same count. Tests that need two painters to count as
// equal must pass one list to both.
WatermarkIcons glyphs(int count) {
    QList<QImage> images;
    for (int i = 0; i < count; ++i) {
        QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::red);
        images.append(image);
    }
    return std::make_shared<const QList<QImage>>(images);
}

// The colour is black with alpha 15 of 255, about 6 percent, and the font is the application's
// default.
WatermarkPainter painterFor(WatermarkParams params) {
    return WatermarkPainter(std::move(params), QColor(0, 0, 0, 15), QApplication::font());
}

// Returns a pointer into the caller's vector, valid only while that vector is alive and unchanged,
// or null if no such tile was produced.
const WatermarkTile* tileAt(const std::vector<WatermarkTile>& tiles, int row, int column) {
    for (const WatermarkTile& tile : tiles) {
        if (tile.row == row && tile.column == column) {
            return &tile;
        }
    }
    return nullptr;
}

} // namespace

TEST(WatermarkPainterTest, TileLayoutFollowsTheTextsAndGlyphs) {
    const WatermarkPainter plain = painterFor({.text = QStringLiteral("Aye Aye"), .gap = 48});
    const WatermarkTileLayout& p = plain.layout();
    // Without icons the glyph takes no room, and without a second text the tile is exactly as wide
    // as the first. The gap belongs to the step between columns, not to the tile.
    EXPECT_EQ(p.glyphSize, 0);
    EXPECT_EQ(p.tileWidth, p.textWidth) << "the first text only";
    EXPECT_DOUBLE_EQ(p.columnStep, p.textWidth + 48);

    const WatermarkPainter full =
        painterFor({.text = QStringLiteral("Aye Aye"),
                    .secondaryText = QStringLiteral("01 Mar 2025 09:30 AM"),
                    .icons = glyphs(3)});
    const WatermarkTileLayout& f = full.layout();
    // The glyph is 1.2 times the default font size of 12, so 14.4, with 6 on either side of it. A
    // text 50 wide puts the glyph at 56 and the second text at 56 + 14.4 + 6 = 76.4.
    EXPECT_DOUBLE_EQ(f.glyphSize, 1.2 * 12);
    EXPECT_DOUBLE_EQ(f.glyphX, f.textWidth + 6);
    EXPECT_DOUBLE_EQ(f.secondX, f.glyphX + f.glyphSize + 6);
    EXPECT_GT(f.tileWidth, f.secondX);

    // Doubling the scale doubles the font size, the gap and the row step.
    const WatermarkPainter doubled =
        painterFor({.text = QStringLiteral("Aye Aye"), .scale = 2, .gap = 48});
    EXPECT_DOUBLE_EQ(doubled.layout().fontSize, 24);
    EXPECT_DOUBLE_EQ(doubled.layout().rowStep, 2 * p.rowStep);
    // Step minus tile width leaves the gap alone, 2 x 48 = 96. The text width is kept out of it
    // because a font at twice the size need not be exactly twice as wide.
    EXPECT_DOUBLE_EQ(doubled.layout().columnStep - doubled.layout().tileWidth, 96);
}

TEST(WatermarkPainterTest, GlyphsRotateThroughTheTilesInABrickPattern) {
    const WatermarkPainter painter =
        painterFor({.text = QStringLiteral("Secret"), .icons = glyphs(3)});
    const auto tiles = painter.tiles(QSizeF(400, 300));
    const WatermarkTile* r0c4 = tileAt(tiles, 0, 4);
    const WatermarkTile* r1c4 = tileAt(tiles, 1, 4);
    ASSERT_TRUE(r0c4 && r1c4);
    // The values match row plus column modulo the three glyphs: 4 leaves 1 and 5 leaves 2. The
    // glyph directly below therefore differs from the one above.
    EXPECT_EQ(r0c4->glyph, 1);
    EXPECT_EQ(r1c4->glyph, 2);
    const qreal step = painter.layout().columnStep;
    EXPECT_DOUBLE_EQ(r1c4->origin.x() - r0c4->origin.x(), step / 2) << "odd rows shift half a step";
    EXPECT_DOUBLE_EQ(r1c4->origin.y() - r0c4->origin.y(), painter.layout().rowStep);

    const WatermarkPainter none = painterFor({.text = QStringLiteral("Secret")});
    // -1 marks a tile without a glyph, as 0 is a valid index into the list.
    EXPECT_EQ(none.tiles(QSizeF(100, 100)).front().glyph, -1);
}

TEST(WatermarkPainterTest, RotatedTilesCoverEvenANarrowTallArea) {
    // The long thin areas are the hard cases: once rotated they reach far beyond their own width
    // or height, so a grid sized from the unrotated area would leave bare ends.
    for (const QSizeF area : {QSizeF(24, 900), QSizeF(900, 24), QSizeF(640, 480)}) {
        const WatermarkPainter painter = painterFor({.text = QStringLiteral("Confidential")});
        const auto tiles = painter.tiles(area);
        // Tile origins are in the rotated space, so each page point is mapped back there before it
        // is compared with them.
        const QTransform toTiles = WatermarkPainter::transform(area).inverted();
        const WatermarkTileLayout& l = painter.layout();
        for (qreal x : {0.0, area.width() / 2, area.width() - 1}) {
            for (qreal y : {0.0, area.height() / 2, area.height() - 1}) {
                const QPointF p = toTiles.map(QPointF(x, y));
                const bool covered =
                    std::any_of(tiles.begin(), tiles.end(), [&](const WatermarkTile& t) {
                        // The box is a full step in both directions, gaps included: a point
                        // between two stamps counts as covered, a point with no tile around it
                        // does not.
                        return QRectF(t.origin, QSizeF(l.columnStep, l.rowStep)).contains(p);
                    });
                EXPECT_TRUE(covered)
                    << area.width() << "x" << area.height() << " at " << x << "," << y;
            }
        }
        // Only the tiles that can reach an exposed corner are drawn for it.
        const auto exposed = painter.tiles(area, QRectF(0, 0, 8, 8));
        EXPECT_LT(exposed.size(), tiles.size());
        EXPECT_FALSE(exposed.empty());
    }
}

TEST(WatermarkPainterTest, RepaintsOnlyWhenSomethingShownChanges) {
    // One list shared by all the painters here, so the unchanged pair below really is equal and
    // each later difference comes from the one field altered.
    const WatermarkIcons icons = glyphs(2);
    const WatermarkParams base{.text = QStringLiteral("Min Thu"), .icons = icons};
    const WatermarkPainter old = painterFor(base);
    EXPECT_FALSE(painterFor(base).shouldRepaint(old));

    WatermarkParams coloured = base;
    coloured.color = QColor(Qt::white);
    EXPECT_TRUE(WatermarkPainter(coloured, QColor(255, 255, 255, 15), QApplication::font())
                    .shouldRepaint(old));

    WatermarkParams rebuilt = base;
    rebuilt.icons = std::make_shared<const QList<QImage>>(*icons);
    EXPECT_TRUE(painterFor(rebuilt).shouldRepaint(old)) << "an equal but new glyph list";

    // The lambdas capture nothing and so convert to plain function pointers. Each edits one field
    // of a fresh copy of the base, so a field left out of the comparison cannot hide behind
    // another change.
    for (auto change : std::initializer_list<void (*)(WatermarkParams&)>{
             [](WatermarkParams& p) { p.text += QLatin1Char('!'); },
             [](WatermarkParams& p) { p.secondaryText = QStringLiteral("now"); },
             [](WatermarkParams& p) { p.scale = 1.5; }, [](WatermarkParams& p) { p.fontSize = 13; },
             [](WatermarkParams& p) { p.gap = 64; },
             [](WatermarkParams& p) { p.rowSpacing = 56; }}) {
        WatermarkParams changed = base;
        change(changed);
        EXPECT_TRUE(painterFor(changed).shouldRepaint(old));
    }
}

TEST(TiledWatermarkTest, CoversItsParentAndLetsClicksThrough) {
    QWidget page;
    page.resize(500, 400);
    auto* button = new QPushButton(QStringLiteral("Open"), &page);
    button->setGeometry(200, 180, 100, 40);
    auto* stamp = new TiledWatermark({.text = QStringLiteral("Aye Aye")}, &page);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    EXPECT_EQ(stamp->geometry(), page.rect());

    QSignalSpy clicked(button, &QPushButton::clicked);
    // The click goes to the window, so Qt has to find the widget at (250, 200), the button's
    // centre. Sent to the button itself it would bypass the stamp lying over it and prove nothing.
    QTest::mouseClick(page.windowHandle(), Qt::LeftButton, {}, QPoint(250, 200));
    EXPECT_EQ(clicked.count(), 1);

    // A widget added later does not end up above the stamp.
    auto* late = new QWidget(&page);
    late->setGeometry(0, 0, 50, 50);
    late->show();
    QCoreApplication::processEvents();
    // Qt keeps children in stacking order with the topmost last, so being last means being drawn
    // over the late widget.
    EXPECT_EQ(page.children().last(), stamp);

    page.resize(700, 300);
    EXPECT_EQ(stamp->geometry(), QRect(0, 0, 700, 300));
}

TEST(TiledWatermarkTest, DrawsTheStampAcrossTheWholeAreaInItsColour) {
    QWidget page;
    page.setAutoFillBackground(true);
    QPalette palette = page.palette();
    palette.setColor(QPalette::Window, Qt::white);
    page.setPalette(palette);
    page.resize(600, 400);
    // An opaque black stamp on the white page replaces the usual faint one, and small gaps pack
    // the tiles, so the pixels can be told apart by a simple threshold.
    auto* stamp = new TiledWatermark({.text = QStringLiteral("CONFIDENTIAL"),
                                      .color = QColor(Qt::black),
                                      .gap = 20,
                                      .rowSpacing = 24},
                                     &page);
    const QImage image = page.grab().toImage();
    // Every quarter of the area has stamp pixels.
    for (const QRect quarter : {QRect(0, 0, 300, 200), QRect(300, 0, 300, 200),
                                QRect(0, 200, 300, 200), QRect(300, 200, 300, 200)}) {
        int dark = 0;
        for (int y = quarter.top(); y <= quarter.bottom(); y += 2) {
            for (int x = quarter.left(); x <= quarter.right(); x += 2) {
                // Adds 1 for each pixel darker than mid grey. Sampling every second row and column
                // gives 150 x 100 = 15000 points per quarter, of which more than 200 must be dark.
                dark += qGray(image.pixel(x, y)) < 128;
            }
        }
        EXPECT_GT(dark, 200) << quarter.x() << "," << quarter.y();
    }

    // Kept as a baseline, so the checks do not depend on how many changes were counted before.
    const int changes = stamp->changeCount();
    stamp->setParams(stamp->params());
    EXPECT_EQ(stamp->changeCount(), changes) << "the same stamp is not repainted";
    WatermarkParams faint = stamp->params();
    faint.color = TiledWatermark::onPaper();
    stamp->setParams(faint);
    EXPECT_EQ(stamp->changeCount(), changes + 1);
    // The tolerance is slightly more than one step of an 8-bit alpha, 1/255 or about 0.004.
    EXPECT_NEAR(stamp->painter().color().alphaF(), 0.06, 0.005);
}

TEST(WatermarkIconsProviderTest, RasterisesTheEightGlyphsOncePerContainer) {
    ProviderContainer container;
    const auto& state = container.read(watermarkIconsProvider).state();
    ASSERT_TRUE(state.hasValue());
    const WatermarkIcons icons = state.value();
    ASSERT_EQ(icons->size(), 8);
    for (const QImage& image : *icons) {
        EXPECT_EQ(image.size(), QSize(64, 64));
        EXPECT_FALSE(image.isNull());
    }
    EXPECT_EQ(container.read(watermarkIconsProvider).state().value().get(), icons.get())
        << "the same list object while the container lives";
}
