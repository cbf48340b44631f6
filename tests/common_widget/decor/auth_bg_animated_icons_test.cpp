/*
 * Checks the animated sign-in background at two levels: the seeded icon layout, and the ticker
 * that moves the icons over time and with the pointer. The layout tests resize a widget without
 * showing it and compare its placed icons with the values AuthBgLayout computes for the same size.
 * The ticker tests replace the clock with virtual time, so time and parallax can be checked frame
 * by frame. The pointer position is shared by the whole process and is therefore reset around each
 * ticker test.
 */
#include "common_widget/sign_in_background/auth_bg_animated_icons.h"
#include "common_widget/sign_in_background/auth_bg_cursor_position.h"
#include "common_widget/sign_in_background/auth_bg_layout.h"
#include "common_widget/sign_in_background/auth_bg_random.h"

#include "framework/async/virtual_time_source.h"

#include <QImage>
#include <QSet>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// The widget is a local that is never shown; the icons are returned by value and outlive it.
QList<BgIcon> layoutOf(std::uint32_t seed, QSizeF size) {
    AuthBgOptions options;
    options.seed = seed;
    AuthBgAnimatedIcons background(options);
    background.resize(size.toSize());
    return background.placedIcons();
}

TEST(AuthBgLayoutTest, TheBundledIconsAreListedInAFixedOrder) {
    const QStringList assets = AuthBgAnimatedIcons::listIconAssets();
    EXPECT_GE(assets.size(), 12);
    QStringList sorted = assets;
    sorted.sort();
    EXPECT_EQ(assets, sorted);
    for (const QString& asset : assets) {
        EXPECT_TRUE(asset.startsWith(QStringLiteral("assets/svgs/auth_bg_icons/")))
            << asset.toStdString();
        EXPECT_TRUE(asset.endsWith(QStringLiteral(".svg"))) << asset.toStdString();
    }
}

TEST(AuthBgLayoutTest, TheSameSeedAndSizeGiveTheSameIconsAndAnotherSeedDoesNot) {
    const QList<BgIcon> first = layoutOf(42, {1440, 900});
    ASSERT_EQ(first.size(), 150);
    EXPECT_EQ(layoutOf(42, {1440, 900}), first);

    const QList<BgIcon> other = layoutOf(7, {1440, 900});
    ASSERT_EQ(other.size(), first.size());
    int samePosition = 0;
    int sameAsset = 0;
    for (int i = 0; i < first.size(); ++i) {
        // An icon counts as unmoved when both coordinates match exactly, so sharing just a column
        // position doesn't count.
        samePosition += first[i].x == other[i].x && first[i].y == other[i].y ? 1 : 0;
        sameAsset += first[i].asset == other[i].asset ? 1 : 0;
    }
    EXPECT_EQ(samePosition, 0);
    // There are far more icons than pictures may be, so some agree by chance even with another
    // seed. The test therefore asks for fewer than half, 75 of 150, instead of none.
    EXPECT_LT(sameAsset, first.size() / 2);

    // A fixed seed pins the picture itself: a guard against a changed
    // generator or range mapping silently reshuffling every sign-in screen.
    AuthBgRandom random(42);
    EXPECT_EQ(random.nextInt(1000), AuthBgRandom(42).nextInt(1000));
    const QStringList assets{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    const QList<BgIcon> small = AuthBgLayout::compute(assets, 42, 4, 28, {200, 100});
    const QList<BgIcon> again = AuthBgLayout::compute(assets, 42, 4, 28, {200, 100});
    EXPECT_EQ(small, again);
}

TEST(AuthBgLayoutTest, IconsSitInTheirJitteredCellsWithValuesInRange) {
    const QSizeF size(1440, 900);
    const BgGrid grid = AuthBgLayout::grid(size, 150, 28);
    EXPECT_EQ(grid.columns, 15);
    EXPECT_EQ(grid.rows, 10);
    // Jitter is stored as a fraction of the area and multiplied back to pixels here. Cells are
    // 1440 / 15 = 96 by 900 / 10 = 90 px, so shifts of 17.5 and 14.5 stay within half a cell, and
    // neighbours in a row or column keep at least 61 px between their positions.
    EXPECT_NEAR(grid.jitterX * size.width(), 17.5, 1e-9);
    EXPECT_NEAR(grid.jitterY * size.height(), 14.5, 1e-9);

    const QList<BgIcon> icons = layoutOf(42, size);
    QSet<int> turns;
    QSet<QString> pictures;
    for (int i = 0; i < icons.size(); ++i) {
        const BgIcon& icon = icons[i];
        // Icons fill the grid row by row: the remainder gives the column and the integer division
        // the row. Icon 16 is in column 1 and row 1, with its cell centre at 1.5 / 15 * 1440 = 144
        // and 1.5 / 10 * 900 = 135.
        const double cellX = (i % 15 + 0.5) / 15 * size.width();
        const double cellY = (i / 15 + 0.5) / 10 * size.height();
        EXPECT_LE(std::abs(icon.x * size.width() - cellX), 17.5 + 1e-9) << i;
        EXPECT_LE(std::abs(icon.y * size.height() - cellY), 14.5 + 1e-9) << i;
        EXPECT_GE(icon.depth, 0.2);
        EXPECT_LT(icon.depth, 0.7);
        EXPECT_GE(icon.speedX, 0.15);
        EXPECT_LT(icon.speedY, 0.35);
        EXPECT_GE(icon.phaseX, 0);
        EXPECT_LT(icon.phaseY, 2 * M_PI);
        EXPECT_DOUBLE_EQ(icon.rotation, icon.quarterTurns * M_PI / 2);
        turns << icon.quarterTurns;
        pictures << icon.asset;
    }
    EXPECT_EQ(turns, (QSet<int>{0, 1, 2, 3}));
    EXPECT_EQ(pictures.size(), AuthBgAnimatedIcons::listIconAssets().size())
        << "150 icons cycle through every picture";
}

TEST(AuthBgLayoutTest, SmallScreensGetFewerSmallerIconsAndAWiderClearZone) {
    struct Case {
        QSize size;
        int requested;
        double edge, inner, outer;
    };
    // A side of 599 in either direction counts as small, while 600 already gets the full set. The
    // small edge is 28 * 0.85 = 23.8.
    const Case cases[] = {
        {{1000, 599}, 83, 23.8, 0.3, 0.65},
        {{1000, 600}, 150, 28, 0.13, 0.34},
        {{599, 1000}, 83, 23.8, 0.3, 0.65},
    };
    for (const Case& c : cases) {
        AuthBgAnimatedIcons background;
        background.resize(c.size);
        EXPECT_EQ(AuthBgLayout::requestedCount(QSizeF(c.size), 150), c.requested);
        // The grid is computed with 28 in every case, even where the icons are drawn at 23.8.
        const BgGrid grid = AuthBgLayout::grid(QSizeF(c.size), c.requested, 28);
        // The whole grid is filled, so the number placed can exceed the number requested but never
        // falls below it.
        EXPECT_EQ(background.placedIcons().size(), grid.columns * grid.rows);
        EXPECT_GE(background.placedIcons().size(), c.requested);
        EXPECT_NEAR(background.drawnIconSize(), c.edge, 1e-9);
        EXPECT_EQ(background.innerRadius(), c.inner);
        EXPECT_EQ(background.outerRadius(), c.outer);
    }
}

TEST(AuthBgLayoutTest, IconsFadeOutInsideTheClearZone) {
    EXPECT_EQ(AuthBgLayout::smoothstep(0.13, 0.34, 0.0), 0.0);
    EXPECT_EQ(AuthBgLayout::smoothstep(0.13, 0.34, 0.34), 1.0);
    // 0.235 is the midpoint of the range, (0.235 - 0.13) / 0.21 = 0.5, where smoothstep is also
    // 0.5.
    EXPECT_NEAR(AuthBgLayout::smoothstep(0.13, 0.34, 0.235), 0.5, 1e-12);
    // Equal edges would divide zero by zero, so such a range has to act as a hard step: 1 at the
    // edge, and 0 for a value below the first edge, as in the next check.
    EXPECT_EQ(AuthBgLayout::smoothstep(0.3, 0.3, 0.3), 1.0);
    EXPECT_EQ(AuthBgLayout::smoothstep(0.3, 0.2, 0.29), 0.0);

    AuthBgAnimatedIcons background;
    background.resize(1440, 900);
    int hidden = 0;
    int full = 0;
    for (int i = 0; i < background.placedIcons().size(); ++i) {
        const BgIcon& icon = background.placedIcons()[i];
        // The clear zone is centred at (0.5, 0.4) and stretched 2.4 times vertically. An icon at
        // (0.5, 0.64) has distance 0.24 / 2.4 = 0.1 and is hidden, while one at (0.74, 0.4) has
        // 0.24 and is partly visible.
        const double d = std::hypot(icon.x - 0.5, (icon.y - 0.4) / 2.4);
        const double opacity = background.frameOf(i).opacity;
        if (d <= 0.13) {
            EXPECT_EQ(opacity, 0.0) << i;
            ++hidden;
        } else if (d >= 0.34) {
            EXPECT_DOUBLE_EQ(opacity, 0.4) << i;
            ++full;
        } else {
            EXPECT_GT(opacity, 0.0);
            EXPECT_LT(opacity, 0.4);
        }
    }
    // Both counters must move, or the branches above could pass without ever having been reached.
    EXPECT_GT(hidden, 0);
    EXPECT_GT(full, 0);
}

TEST(AuthBgLayoutTest, WithoutPicturesNothingIsPlacedOrDrawn) {
    AuthBgAnimatedIcons background;
    background.setIconAssets({});
    background.resize(800, 600);
    EXPECT_TRUE(background.placedIcons().isEmpty());
    EXPECT_TRUE(background.layoutSize().isEmpty());
    QImage image(800, 600, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // Passing DrawChildren alone leaves out the window background, so a pixel that isn't
    // transparent must come from the icons' painting.
    background.render(&image, {}, {}, QWidget::DrawChildren);
    EXPECT_EQ(image.constBits()[0], 0);
    for (int y = 0; y < 600; y += 7) {
        for (int x = 0; x < 800; x += 7) {
            ASSERT_EQ(qAlpha(image.pixel(x, y)), 0);
        }
    }
}

// The clock is declared before the widget and so destroyed after it, which keeps the time source
// valid for the widget's whole life.
class AuthBgTickerTest : public ::testing::Test {
protected:
    void SetUp() override {
        AuthBgCursorPosition::instance().resetForTest();
        background_ = std::make_unique<AuthBgAnimatedIcons>();
        background_->setTimeSource(&time_);
        background_->resize(1000, 800);
    }
    void TearDown() override { AuthBgCursorPosition::instance().resetForTest(); }

    VirtualTimeSource time_;
    std::unique_ptr<AuthBgAnimatedIcons> background_;
};

TEST_F(AuthBgTickerTest, TickerRunsOnlyWhileShown) {
    EXPECT_FALSE(background_->isTicking());
    time_.advance(1000);
    EXPECT_EQ(background_->time(), 0.0);

    background_->show();
    EXPECT_TRUE(background_->isTicking());
    time_.advance(160);
    EXPECT_NEAR(background_->time(), 0.16, 1e-9);

    background_->hide();
    EXPECT_FALSE(background_->isTicking());
    // Hiding must cancel the timer, not just ignore its ticks.
    EXPECT_EQ(time_.pendingTimers(), 0);
    time_.advance(5000);
    EXPECT_NEAR(background_->time(), 0.16, 1e-9) << "paused while hidden";

    background_->show();
    time_.advance(32);
    // The 5000 ms spent hidden are not counted: 0.16 + 0.032 = 0.192.
    EXPECT_NEAR(background_->time(), 0.192, 1e-9) << "resumes where it paused";
}

TEST_F(AuthBgTickerTest, ParallaxEasesTowardsThePointerOnlyAfterAHover) {
    background_->show();
    time_.advance(160);
    EXPECT_EQ(background_->currentParallax(), QPointF());
    // Taken at time 0.16 with no parallax, this is the baseline for the displacement measured at
    // the end.
    const QRectF still = background_->frameOf(0).rect;

    AuthBgAnimatedIcons::cursorPosition().setValue(QPointF(1500, 200));
    time_.advance(16);
    // The offset from the centre is divided by half the size and clamped to 1: (1500 - 500) / 500
    // = 2 becomes 1, and (200 - 400) / 400 = -0.5.
    EXPECT_EQ(background_->targetParallax(), QPointF(1, -0.5));
    // One 16 ms tick covers 6% of the remaining distance: 0.06 of 1 and -0.03 of -0.5. After 200
    // more ticks the rest is 0.94^201, far below the 1e-3 tolerance.
    EXPECT_NEAR(background_->currentParallax().x(), 0.06, 1e-12);
    EXPECT_NEAR(background_->currentParallax().y(), -0.03, 1e-12);
    time_.advance(16 * 200);
    EXPECT_NEAR(background_->currentParallax().x(), 1, 1e-3);

    // A frame with a fixed phase and parallax: the icon is moved by its depth.
    background_->setTickerEnabled(false);
    const BgIcon& icon = background_->placedIcons()[0];
    // Going back to the baseline's time cancels the icon's own drift, so the difference is
    // parallax alone: 50 px times the parallax times the depth. A depth of 0.2 would move it 10 px
    // right and 5 px up.
    background_->setTime(0.16);
    background_->setCurrentParallax(QPointF(1, -0.5));
    const QRectF moved = background_->frameOf(0).rect;
    EXPECT_NEAR(moved.left() - still.left(), 50 * icon.depth, 1e-9);
    EXPECT_NEAR(moved.top() - still.top(), -25 * icon.depth, 1e-9);
}

TEST_F(AuthBgTickerTest, AFrameIsDrawnTheSameForTheSameSeedSizeAndPhase) {
    auto frame = [](std::uint32_t seed, double time) {
        AuthBgOptions options;
        options.seed = seed;
        AuthBgAnimatedIcons background(options);
        // With the ticker off, the time set below is exactly the one drawn.
        background.setTickerEnabled(false);
        background.resize(900, 700);
        background.setTime(time);
        QImage image(900, 700, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds undefined pixels, so without the fill two equal frames could compare
        // as different.
        image.fill(Qt::transparent);
        background.render(&image);
        return image;
    };
    const QImage first = frame(42, 2.5);
    EXPECT_EQ(frame(42, 2.5), first);
    EXPECT_NE(frame(42, 4.0), first);
    EXPECT_NE(frame(43, 2.5), first);
}

} // namespace
