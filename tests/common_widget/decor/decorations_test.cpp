/*
 * Exercises four themed widgets through what a user would notice: taps, cursor, size, border
 * colour and painted pixels. The tests send mouse clicks to shown widgets, or grab a widget into
 * an image and compare single pixels with the colours of the current theme. That theme lives in
 * one process-wide ThemeController, so the fixture puts it back to light after each test; a test
 * that ends in the dark would otherwise change the colours the next one expects.
 */
#include "common_widget/app_loading_indicator.h"
#include "common_widget/common_ink_well.h"
#include "common_widget/decor/common_divider.h"
#include "common_widget/decor/compact_list_card.h"
#include "common_widget/decor/doodle_panel_background.h"
#include "common_widget/decor/row_action_disc.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/theme_controller.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class DecorationsTest : public ::testing::Test {
protected:
    void TearDown() override { ThemeController::instance().setThemeMode(AppThemeMode::light); }
};

TEST_F(DecorationsTest, RowActionDiscTapsOnlyWhenActive) {
    const QColor bg = QColor::fromRgba(0xFFFFEBEB);
    struct Case {
        bool withTap;
        bool loading;
        int taps;
        bool spinner;
        double bgAlpha;
        Qt::CursorShape cursor;
    };
    const Case cases[] = {
        {true, false, 1, false, 1.0, Qt::PointingHandCursor},
        // Loading keeps the full colour but refuses taps.
        {true, true, 0, true, 1.0, Qt::ArrowCursor},
        {false, false, 0, false, 0.38, Qt::ArrowCursor},
    };
    for (const Case& c : cases) {
        int taps = 0;
        RowActionDisc disc(QStringLiteral("assets/svgs/archive_icon.svg"),
                           QColor::fromRgba(0xFFC60D0D), bg, QStringLiteral("Archive"));
        if (c.withTap) {
            disc.setOnTap([&taps] { ++taps; });
        }
        disc.setIsLoading(c.loading);
        disc.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&disc));
        // The disc is 24 px wide, so (12, 12) is its centre. QTest takes a position in the clicked
        // widget's own coordinates, hence the mapping to the child; with no child there, the disc
        // itself is clicked.
        QWidget* under = disc.childAt(12, 12);
        QTest::mouseClick(under ? under : &disc, Qt::LeftButton, {},
                          (under ? under->mapFrom(&disc, QPoint(12, 12)) : QPoint(12, 12)));
        EXPECT_EQ(taps, c.taps) << c.withTap << c.loading;
        const auto* spinner = disc.findChild<AppLoadingIndicator*>();
        // A spinner that was never created and one that is hidden both count as no spinner.
        EXPECT_EQ(spinner && spinner->isVisibleTo(&disc), c.spinner);
        EXPECT_NEAR(disc.effectiveBackground().alphaF(), c.bgAlpha, 0.01);
        EXPECT_EQ(disc.findChild<CommonInkWell*>()->cursor().shape(), c.cursor);
        EXPECT_EQ(disc.size(), QSize(24, 24));
        EXPECT_EQ(disc.toolTip(), QStringLiteral("Archive"));
    }
}

TEST_F(DecorationsTest, CompactListCardTapsAndTakesTheThemeBorder) {
    int taps = 0;
    CompactListCard card(new QLabel(QStringLiteral("Item")), [&taps] { ++taps; });
    card.resize(200, 60);
    card.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&card));
    QTest::mouseClick(card.child(), Qt::LeftButton, {}, card.child()->rect().center());
    EXPECT_EQ(taps, 1);
    // QRect::bottom() is the last row inside the rectangle, one less than top plus height. In a
    // card 60 px high that row must be 49: 60 - 49 - 1 = 10.
    EXPECT_EQ(card.height() - card.cardRect().bottom() - 1, 10) << "10 px below the card";

    EXPECT_EQ(card.effectiveBorderColor(), QColor::fromRgba(0xFFEBEDFF));
    ThemeController::instance().setThemeMode(AppThemeMode::dark);
    EXPECT_EQ(card.effectiveBorderColor(),
              ThemeController::instance().theme().colorScheme.outlineVariant());
    // Set while the theme is dark, so this also shows that an explicit colour wins over the
    // theme's.
    card.setBorderColor(Qt::red);
    EXPECT_EQ(card.effectiveBorderColor(), QColor(Qt::red));
}

TEST_F(DecorationsTest, DividerIsAOnePixelRuleInTheThemeColour) {
    CommonDivider divider;
    divider.resize(50, 1);
    EXPECT_EQ(divider.height(), 1);
    const QImage image = divider.grab().toImage();
    EXPECT_EQ(image.pixelColor(25, 0), ThemeController::instance().theme().dividerColor);
    divider.setColor(Qt::red);
    EXPECT_EQ(divider.grab().toImage().pixelColor(25, 0), QColor(Qt::red));
}

TEST_F(DecorationsTest, DoodleSitsAtTheBottomAndIsVeiledAboveInTheDark) {
    for (const AppThemeMode mode : {AppThemeMode::light, AppThemeMode::dark}) {
        ThemeController::instance().setThemeMode(mode);
        DoodlePanelBackground panel(new QLabel(QStringLiteral("Contact")));
        panel.resize(300, 500);
        const QImage image = panel.grab().toImage();
        const QColor panelColor = appColors(&panel).panelBg;
        // The doodle (300 × 165 at this width) leaves the top plain.
        EXPECT_EQ(image.pixelColor(299, 200), panelColor);
        int marked = 0;
        int topMarked = 0;
        for (int y = 335; y < 500; ++y) {
            for (int x = 0; x < 300; ++x) {
                if (image.pixelColor(x, y) != panelColor) {
                    ++marked;
                    // 165 * 0.4 is 66, so rows 335 to 400 count as the top part.
                    topMarked += y < 335 + 165 * 0.4 ? 1 : 0;
                }
            }
        }
        EXPECT_GT(marked, 200) << "the doodle is drawn";
        if (mode == AppThemeMode::dark) {
            EXPECT_EQ(topMarked, 0) << "opaque veil over the top 40 % in the dark";
        } else {
            // Without marks here in the light, the zero expected in the dark would prove nothing
            // about the veil.
            EXPECT_GT(topMarked, 0);
        }
    }
}

} // namespace
