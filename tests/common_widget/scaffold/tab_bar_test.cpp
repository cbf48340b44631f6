/*
 * Exercises a tab strip that shares its selection with a TabController: clicks, keys and screen
 * reader presses change the controller's index, and changes made to the controller move the
 * indicator and the scroll position. The tests ask the bar for its own geometry, click at those
 * places, and compare the result with the controller. Tab rectangles are in the bar's coordinates
 * and shift with the scroll offset. Widths depend on the fonts in use, so most layout checks
 * compare tabs with each other or with the bar. Each controller is declared before its bar and so
 * outlives it.
 */
#include "common_widget/accessibility/accessible_controls.h"
#include "common_widget/scaffold/common_tab_bar.h"
#include "common_widget/scaffold/tab_controller.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_fonts.h"
#include "shared/theme/app_semantic_colors.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QFontMetricsF>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// QTest takes whole pixels, whereas the bar reports fractional rectangles; the centre leaves the
// most room for rounding.
QPoint centerOf(const QRectF& rect) {
    return rect.center().toPoint();
}

} // namespace

TEST(CommonTabBarTest, ClicksAndKeysChangeTheSharedSelection) {
    TabController controller(3);
    CommonTabBar bar(&controller,
                     {QStringLiteral("All"), QStringLiteral("Unread"), QStringLiteral("Mentions")});
    bar.resize(600, CommonTabBar::kTabHeight);
    bar.show();
    QSignalSpy changed(&controller, &TabController::indexChanged);

    QTest::mouseClick(&bar, Qt::LeftButton, {}, centerOf(bar.tabRect(2)));
    EXPECT_EQ(controller.index(), 2);
    // One click gives one signal, so listeners do not handle the same change twice.
    EXPECT_EQ(changed.count(), 1);

    // A press on one tab released on another selects nothing.
    QTest::mousePress(&bar, Qt::LeftButton, {}, centerOf(bar.tabRect(0)));
    QTest::mouseRelease(&bar, Qt::LeftButton, {}, centerOf(bar.tabRect(1)));
    // The index is still 2, neither the pressed tab 0 nor the released tab 1.
    EXPECT_EQ(controller.index(), 2);

    bar.setFocus();
    QTest::keyClick(&bar, Qt::Key_Left);
    EXPECT_EQ(controller.index(), 1);
    QTest::keyClick(&bar, Qt::Key_End);
    EXPECT_EQ(controller.index(), 2);
    QTest::keyClick(&bar, Qt::Key_Right);
    EXPECT_EQ(controller.index(), 2) << "stays on the last tab";

    // The view below changes the selection: the indicator follows.
    controller.setIndex(0);
    // Sets how far the indicator has travelled, so the test need not wait for an animation. The
    // selection went from tab 2 to tab 0, so at 0.5 the left edge lies strictly between those two
    // tabs, and at 1 it rests on tab 0.
    bar.setIndicatorPhase(0.5);
    const QRectF halfway = bar.indicatorRect();
    EXPECT_GT(halfway.left(), bar.tabRect(0).left());
    EXPECT_LT(halfway.left(), bar.tabRect(2).left());
    bar.setIndicatorPhase(1);
    EXPECT_EQ(bar.indicatorRect().left(), bar.tabRect(0).left());
    EXPECT_EQ(bar.indicatorRect().width(), bar.tabRect(0).width()) << "as wide as the tab";
    EXPECT_EQ(bar.indicatorRect().height(), 2.5);
}

TEST(CommonTabBarTest, PaintsTheIndicatorUnderTheSelectedTabInTheTitleColour) {
    // The second argument is the starting index, so the last tab is selected without a click.
    TabController controller(2, 1);
    CommonTabBarOptions options;
    options.indicatorWeight = 3;
    CommonTabBar bar(&controller, {QStringLiteral("Tasks"), QStringLiteral("Done")}, options);
    bar.resize(400, CommonTabBar::kTabHeight);
    bar.show();
    const QImage image = bar.grab().toImage();
    const QRectF selected = bar.tabRect(1);
    const QRectF other = bar.tabRect(0);
    // With a weight of 3 the indicator fills the bottom three pixel rows, and this is the middle
    // one, away from any edge blending. The same row under the other tab must not show the colour.
    const int y = CommonTabBar::kTabHeight - 2;
    EXPECT_EQ(QColor(image.pixel(selected.center().x(), y)).rgb(), appColors(&bar).brandText.rgb());
    EXPECT_NE(QColor(image.pixel(other.center().x(), y)).rgb(), appColors(&bar).brandText.rgb());
}

TEST(CommonTabBarTest, GivenWidthsApplyByIndexAndLaterTabsAreBareLabels) {
    TabController controller(3);
    CommonTabBarOptions options;
    // Two widths for three tabs give three situations: 140 is more than the short label needs, 20
    // is less than "Members" needs, and the third tab has no entry at all.
    options.tabWidths = {140, 20};
    CommonTabBar bar(&controller,
                     {QStringLiteral("A"), QStringLiteral("Members"), QStringLiteral("Roles")},
                     options);
    bar.resize(800, CommonTabBar::kTabHeight);
    bar.show();

    EXPECT_EQ(bar.tabRect(0).width(), 140) << "at least the given width";
    EXPECT_EQ(bar.labelPadding(1), CommonTabBar::kLabelPadding);
    EXPECT_GT(bar.tabRect(1).width(), 20) << "a width below the label's leaves room for it";
    // A tab past the end of the width list gets no padding, which is why "Roles" ends up narrower
    // than "Members".
    EXPECT_EQ(bar.labelPadding(2), 0);
    EXPECT_LT(bar.tabRect(2).width(), bar.tabRect(1).width());
    EXPECT_EQ(bar.tabRect(1).right(), bar.tabRect(2).left()) << "tabs start where the last ended";
}

TEST(CommonTabBarTest, ScrollableTabsScrollToShowTheSelectedTabAndFixedTabsShareTheWidth) {
    QStringList labels;
    for (int i = 0; i < 12; ++i) {
        labels << QStringLiteral("Department %1").arg(i);
    }
    TabController controller(labels.size());
    CommonTabBar scrollable(&controller, labels);
    scrollable.resize(300, CommonTabBar::kTabHeight);
    scrollable.show();
    EXPECT_EQ(scrollable.scrollOffset(), 0);
    // The bar scrolls during this call, so the offset can be read straight away. Twelve long
    // labels cannot fit in 300 px, and the last one starts out of view.
    controller.setIndex(11);
    EXPECT_GT(scrollable.scrollOffset(), 0);
    const QRectF last = scrollable.tabRect(11);
    EXPECT_GE(last.left(), 0);
    // The half pixel allows for fractional tab widths.
    EXPECT_LE(last.right(), 300.5) << "the selected tab is in view";

    TabController fixedController(3);
    CommonTabBarOptions fixedOptions;
    fixedOptions.isScrollable = false;
    fixedOptions.tabAlignment = TabAlignment::fill;
    CommonTabBar fixed(&fixedController,
                       {QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Three")},
                       fixedOptions);
    fixed.resize(300, CommonTabBar::kTabHeight);
    fixed.show();
    // 300 px shared by three tabs gives 100 each, with no regard to the differing label lengths.
    for (int i = 0; i < 3; ++i) {
        EXPECT_DOUBLE_EQ(fixed.tabRect(i).width(), 100);
    }
}

// Group info's five tabs in a 420 px sheet, in English and Myanmar: no label is cut, selected
// or not; the strip scrolls, and the chevron at an edge that hides tabs brings the next one
// fully into view, up to the last and back to the first.
TEST(CommonTabBarTest, OverflowingTabsAreNeverCutAndTheChevronsReachEveryTab) {
    // The app's own faces: Myanmar text draws in a fallback whose two weights differ.
    ASSERT_TRUE(AppFonts::registerBundled());
    const QStringList english = {QStringLiteral("Members"), QStringLiteral("Add Members"),
                                 QStringLiteral("Add Bot"), QStringLiteral("Remove Members"),
                                 QStringLiteral("Pending Members")};
    const QStringList myanmar = {QString::fromUtf8("အဖွဲ့ဝင်များ"), QString::fromUtf8("အဖွဲ့ဝင် ထည့်ရန်"),
                                 QString::fromUtf8("ဘော့ ထည့်ရန်"),
                                 QString::fromUtf8("ဖယ်ရှားထားသော အဖွဲ့ဝင်များ"),
                                 QString::fromUtf8("စောင့်ဆိုင်းဆဲ အဖွဲ့ဝင်များ")};
    for (const QStringList& labels : {english, myanmar}) {
        SCOPED_TRACE(labels.first().toStdString());
        TabController controller(int(labels.size()));
        CommonTabBar bar(&controller, labels);
        bar.resize(420, CommonTabBar::kTabHeight);
        bar.show();
        // The chevron checks below mean something only when the tabs do not fit, so the test stops
        // here if they do.
        ASSERT_TRUE(bar.overflows());
        for (int selected = 0; selected < labels.size(); ++selected) {
            controller.setIndex(selected);
            for (int i = 0; i < labels.size(); ++i) {
                // shownLabel() is what the bar draws, so a shortened label would differ from the
                // one passed in. Every tab is checked under every selection because the selected
                // style can change the text's width. Comparing as std::string lets a failure print
                // readable text.
                EXPECT_EQ(bar.shownLabel(i).toStdString(), labels.at(i).toStdString())
                    << "tab " << i << ", " << selected;
            }
        }
        // Selecting the first tab scrolls back to the start. With nothing hidden on the left, only
        // the trailing chevron has an area.
        controller.setIndex(0);
        ASSERT_EQ(bar.scrollOffset(), 0);
        EXPECT_TRUE(bar.leadingChevronRect().isEmpty());
        ASSERT_FALSE(bar.trailingChevronRect().isEmpty());

        // Each press shows one more tab whole, left of the chevron while one is left.
        int shown = 0;
        // The press count is capped at the number of labels, so a chevron that never goes away
        // ends in a failed check and not in an endless loop.
        for (int press = 0; press < labels.size() && !bar.trailingChevronRect().isEmpty();
             ++press) {
            const qreal before = bar.scrollOffset();
            QTest::mouseClick(&bar, Qt::LeftButton, {}, centerOf(bar.trailingChevronRect()));
            EXPECT_GT(bar.scrollOffset(), before);
            EXPECT_EQ(controller.index(), 0) << "a chevron selects no tab";
            // The chevron covers the end of the bar, so a tab counts as whole only if it ends
            // before it. With the chevron at x = 390 a tab ending at 390.4 counts and one ending
            // at 392 does not. Once the chevron is gone the full width is usable.
            const qreal edge = bar.trailingChevronRect().isEmpty()
                                   ? bar.width()
                                   : bar.trailingChevronRect().left();
            for (int i = 0; i < labels.size(); ++i) {
                if (bar.tabRect(i).left() >= 0 && bar.tabRect(i).right() <= edge + 0.5) {
                    // Keeps the highest index seen whole so far; tabs that have since scrolled off
                    // to the left do not lower it.
                    shown = std::max(shown, i);
                }
            }
        }
        EXPECT_TRUE(bar.trailingChevronRect().isEmpty());
        EXPECT_EQ(shown, labels.size() - 1) << "the last tab is reached whole";
        EXPECT_LE(bar.tabRect(int(labels.size()) - 1).right(), bar.width() + 0.5);
        ASSERT_FALSE(bar.leadingChevronRect().isEmpty());
        // The way back has the same cap and must end exactly at offset 0, where the leading
        // chevron disappears.
        for (int press = 0; press < labels.size() && !bar.leadingChevronRect().isEmpty(); ++press) {
            QTest::mouseClick(&bar, Qt::LeftButton, {}, centerOf(bar.leadingChevronRect()));
        }
        EXPECT_EQ(bar.scrollOffset(), 0);
        EXPECT_TRUE(bar.leadingChevronRect().isEmpty());
    }
}

// Fixed tabs share the bar: equally when each label fits its share, by their labels' widths
// when only all of them together fit, and they scroll rather than cut when even that fails.
TEST(CommonTabBarTest, FixedTabsThatCannotShareEquallyKeepTheirLabelsWhole) {
    CommonTabBarOptions fixedOptions;
    fixedOptions.isScrollable = false;
    fixedOptions.tabAlignment = TabAlignment::fill;
    const QStringList labels = {QStringLiteral("A"), QStringLiteral("Pending Members"),
                                QStringLiteral("B")};
    TabController controller(3);
    CommonTabBar bar(&controller, labels, fixedOptions);
    // Too narrow for anything, the bar asks for its labels' widths.
    bar.show();
    bar.resize(1, CommonTabBar::kTabHeight);
    const qreal natural = bar.sizeHint().width();
    // Three tabs with padding on two sides make six paddings. A larger hint shows that the label
    // texts are counted as well.
    ASSERT_GT(natural, 3 * 2 * CommonTabBar::kLabelPadding);
    // Both widths derive from the hint, so the cases hold with any font. With 60 px to spare all
    // labels fit together and the long one gets the larger share; 20 px short, they cannot fit and
    // the bar has to scroll.
    const struct {
        int width;
        bool overflows;
    } cases[] = {{int(natural) + 60, false}, {int(natural) - 20, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        bar.resize(c.width, CommonTabBar::kTabHeight);
        EXPECT_EQ(bar.overflows(), c.overflows);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(bar.shownLabel(i).toStdString(), labels.at(i).toStdString()) << i;
        }
        if (!c.overflows) {
            EXPECT_DOUBLE_EQ(bar.tabRect(0).left(), 0);
            // The spare pixels are handed out to the tabs, leaving no gap at the end.
            EXPECT_NEAR(bar.tabRect(2).right(), c.width, 0.5) << "the tabs fill the bar";
            EXPECT_GT(bar.tabRect(1).width(), bar.tabRect(0).width());
        } else {
            EXPECT_FALSE(bar.trailingChevronRect().isEmpty());
        }
    }
}

// Screen readers: the tabs are page tabs with a press action and the selected state, and
// the focused strip hands its focus to the selected tab (one focused object, not two).
TEST(CommonTabBarTest, TabsArePressablePageTabsAndOnlyTheSelectedOneIsFocused) {
    // Has to come before the first query below, because Qt keeps the accessible interface it has
    // created for an object.
    accessible_controls::install();
    TabController controller(3);
    CommonTabBar bar(&controller,
                     {QStringLiteral("All"), QStringLiteral("Unread"), QStringLiteral("Mentions")});
    bar.resize(600, CommonTabBar::kTabHeight);
    bar.show();
    bar.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&bar));
    bar.setFocus(Qt::TabFocusReason);
    // Moves the selection off the initial tab, so a bar that reports tab 0 regardless of the
    // controller is caught.
    QTest::keyClick(&bar, Qt::Key_Right);

    QAccessibleInterface* strip = QAccessible::queryAccessibleInterface(&bar);
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->role(), QAccessible::PageTabList);
    ASSERT_EQ(strip->childCount(), 3);
    // The widget does hold the keyboard focus, but its interface must not say so, or a reader
    // would find the strip and the tab both focused.
    EXPECT_FALSE(strip->state().focused);
    int focused = 0;
    for (int i = 0; i < 3; ++i) {
        QAccessibleInterface* tab = strip->child(i);
        EXPECT_EQ(tab->role(), QAccessible::PageTab);
        EXPECT_EQ(bool(tab->state().selected), i == 1);
        EXPECT_FALSE(tab->state().checkable) << "a tab, not a check box";
        focused += tab->state().focused ? 1 : 0;
    }
    EXPECT_EQ(focused, 1);
    EXPECT_TRUE(strip->child(1)->state().focused);
    // Compares pointers, so child() has to return the same interface object on each call for a
    // given tab.
    EXPECT_EQ(strip->focusChild(), strip->child(1));

    // The press action goes through the accessible interface with no mouse event, yet must change
    // the same controller as a click.
    strip->child(2)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(controller.index(), 2);
}
