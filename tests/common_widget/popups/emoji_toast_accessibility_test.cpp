/*
 * Checks what assistive technology and the keyboard get from the emoji grid, the emoji picker, the
 * skin tone strip and the toast card. The tests install the accessible controls before they query
 * any interface, then read roles, names and states through QAccessible and compare them with what
 * the widgets report. Key presses and accessible press actions are followed by a signal spy, so a
 * choice is checked by the emoji it sends out. Tests that depend on focus first wait for their
 * window to become active.
 */
#include "common_widget/accessibility/accessible_controls.h"
#include "common_widget/emoji/emoji_catalog.h"
#include "common_widget/emoji/emoji_grid_view.h"
#include "common_widget/emoji/emoji_picker_view.h"
#include "common_widget/emoji/emoji_recents.h"
#include "shared/toast/toast_card.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Builds a grid of nine emoji in four columns, so the rows hold indexes 0 to 3, 4 to 7 and a short
// last row with 8 alone.
class EmojiGridAccessibilityTest : public ::testing::Test {
protected:
    void SetUp() override {
        accessible_controls::install();
        EmojiRecents::reset();
        // first() needs a list that is not empty, so this check has to come before it.
        ASSERT_FALSE(EmojiCatalog::groups().isEmpty());
        const EmojiEntry& first = EmojiCatalog::groups().first().emoji.first();
        named_ = first;
        grid_ = new EmojiGridView(&window_);
        grid_->setColumns(4);
        // Nine emoji: the catalogue's first, then one it does not know, then more.
        QStringList emoji{first.emoji, QStringLiteral("\u2728x")};
        // Starts at 1 because the first emoji is already in the list, and adds indexes 1 to 7 to
        // the two given. The group therefore needs at least eight emoji.
        for (int i = 1; emoji.size() < 9; ++i) {
            emoji << EmojiCatalog::groups().first().emoji.at(i).emoji;
        }
        // The second list runs parallel to the first, with one entry for each emoji; here they are
        // all empty, so none of the nine has skin tones.
        grid_->setEmoji(emoji, QList<QStringList>(emoji.size()));
        grid_->setGeometry(0, 0, 200, 200);
        window_.resize(200, 200);
        window_.show();
        // Qt gives keyboard focus to a widget in the active window, so the arrow test would fail
        // without this wait.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window_));
    }

    QWidget window_;
    EmojiGridView* grid_ = nullptr;
    EmojiEntry named_;
};

// The cells are painted by one widget, so their interfaces are compared with the grid: flat child
// indexes match emoji indexes, and each has the table as its parent.
TEST_F(EmojiGridAccessibilityTest, TheGridIsATableOfCellsNamedFromTheCatalogue) {
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(grid_);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->role(), QAccessible::Table);
    ASSERT_EQ(table->childCount(), 9);
    QAccessibleInterface* first = table->child(0);
    EXPECT_EQ(first->role(), QAccessible::Cell);
    EXPECT_EQ(first->text(QAccessible::Name), named_.name);
    EXPECT_FALSE(named_.name.isEmpty());
    EXPECT_EQ(table->child(1)->text(QAccessible::Name), QStringLiteral("\u2728x"))
        << "no name in the catalogue: the emoji itself";
    EXPECT_EQ(first->parent(), table);
    EXPECT_EQ(table->indexOfChild(table->child(5)), 5);
    // Accessible rectangles are in screen coordinates while cellRect() is relative to the
    // viewport, hence the mapping.
    EXPECT_EQ(table->child(5)->rect().topLeft(),
              grid_->viewport()->mapToGlobal(grid_->cellRect(5).topLeft()));

    QSignalSpy picked(grid_, &EmojiGridView::emojiPicked);
    // Pressing a cell through its accessible action must end in the same signal as a pick in the
    // grid, carrying the emoji's text.
    table->child(0)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    ASSERT_EQ(picked.size(), 1);
    EXPECT_EQ(picked.at(0).at(0).toString(), named_.emoji);
}

TEST_F(EmojiGridAccessibilityTest, ArrowsMoveTheSelectionAndEnterPicksIt) {
    EXPECT_NE(grid_->focusPolicy() & Qt::TabFocus, 0) << "a Tab stop";
    // Focus arriving by Tab puts the selection on the first emoji when there is none yet.
    grid_->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(grid_->currentIndex(), 0);
    QTest::keyClick(grid_, Qt::Key_Right);
    EXPECT_EQ(grid_->currentIndex(), 1);
    QTest::keyClick(grid_, Qt::Key_Down);
    EXPECT_EQ(grid_->currentIndex(), 5) << "one row of four down";
    QTest::keyClick(grid_, Qt::Key_Down);
    EXPECT_EQ(grid_->currentIndex(), 8) << "the last row is short: its last emoji";
    QTest::keyClick(grid_, Qt::Key_Up);
    // Up from 8 goes back one row of four, to 4. Left from there crosses the row's start and lands
    // on 3, the end of the row above.
    EXPECT_EQ(grid_->currentIndex(), 4);
    QTest::keyClick(grid_, Qt::Key_Left);
    EXPECT_EQ(grid_->currentIndex(), 3);
    QTest::keyClick(grid_, Qt::Key_Home);
    EXPECT_EQ(grid_->currentIndex(), 0);
    QTest::keyClick(grid_, Qt::Key_End);
    EXPECT_EQ(grid_->currentIndex(), 8);

    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(grid_);
    // Counts over all the cells, so a focused state left behind on an earlier cell would be
    // noticed, not just a missing one on cell 8.
    int focused = 0;
    for (int i = 0; i < table->childCount(); ++i) {
        focused += table->child(i)->state().focused ? 1 : 0;
    }
    EXPECT_EQ(focused, 1);
    EXPECT_TRUE(table->child(8)->state().focused);
    EXPECT_TRUE(table->child(8)->state().selected);
    // Compares pointers: the table must hand out the same interface object for a cell each time it
    // is asked.
    EXPECT_EQ(table->focusChild(), table->child(8));

    QSignalSpy picked(grid_, &EmojiGridView::emojiPicked);
    QTest::keyClick(grid_, Qt::Key_Return);
    ASSERT_EQ(picked.size(), 1);
    EXPECT_EQ(picked.at(0).at(0).toString(), grid_->emojiAt(8));
}

TEST(EmojiPickerKeyboardTest, CategoryTabsAreTabStopsThatEnterSelects) {
    accessible_controls::install();
    EmojiRecents::reset();
    EmojiPickerView view(EmojiPickerLook::reaction);
    view.resize(420, 400);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    EmojiCategoryTab* tab = view.tab(2);
    ASSERT_NE(tab, nullptr);
    EXPECT_NE(tab->focusPolicy() & Qt::TabFocus, 0);
    tab->setFocus(Qt::TabFocusReason);
    QTest::keyClick(tab, Qt::Key_Return);
    EXPECT_EQ(view.currentTab(), 2);
    QAccessibleInterface* named = QAccessible::queryAccessibleInterface(tab);
    EXPECT_FALSE(named->text(QAccessible::Name).isEmpty());

    // From the tabs, Tab reaches the grid, whose first emoji takes the selection.
    view.tab(view.tabCount() - 1)->setFocus(Qt::TabFocusReason);
    view.selectTab(1);
    // Sent to whatever holds the focus at that moment, because selectTab() has run since the focus
    // was set.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), view.grid());
    EXPECT_EQ(view.grid()->currentIndex(), 0);
}

// The title becomes the accessible name and the description stays separate, so a screen reader can
// announce them apart.
TEST(ToastAccessibilityTest, AToastIsANotificationNamedByItsMessage) {
    QWidget window;
    window.resize(500, 300);
    ToastRequest request;
    request.title = ToastText{QStringLiteral("Saved"), 14, 600, Qt::black};
    request.description = ToastText{QStringLiteral("Your changes are stored."), 12, 400, Qt::black};
    auto* card = new ToastCard(request, &window);
    window.show();
    // Being exposed is enough here, as nothing in this test needs the keyboard focus.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QAccessibleInterface* toast = QAccessible::queryAccessibleInterface(card);
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->role(), QAccessible::Notification);
    EXPECT_EQ(toast->text(QAccessible::Name), QStringLiteral("Saved"));
    EXPECT_EQ(toast->text(QAccessible::Description), QStringLiteral("Your changes are stored."));
    EXPECT_FALSE(toast->state().invisible);
}

} // namespace

namespace {

// Follows the whole keyboard path: the Menu key moves focus from the grid to the strip, Enter
// picks and Escape gives up, and both hand the focus back to the grid.
TEST(EmojiSkinToneKeyboardTest, TheMenuKeyOpensTheTonesWhichTheArrowsAndEnterPick) {
    accessible_controls::install();
    EmojiRecents::reset();
    EmojiPickerView view(EmojiPickerLook::reaction);
    view.resize(420, 400);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    view.selectTab(1);
    EmojiGridView* grid = view.grid();
    int toned = -1;
    // Finds the first emoji that has tones. The loop ends as soon as toned is set, and it stays -1
    // if none has any, which the assertion below catches.
    for (int i = 0; i < grid->count() && toned < 0; ++i) {
        toned = grid->tonesAt(i).isEmpty() ? -1 : i;
    }
    ASSERT_GE(toned, 0);
    grid->setFocus(Qt::TabFocusReason);
    grid->setCurrentIndex(toned);
    QTest::keyClick(grid, Qt::Key_Menu);
    EmojiSkinTonePopup* strip = view.skinTonePopup();
    ASSERT_TRUE(strip->isVisible());
    ASSERT_EQ(QApplication::focusWidget(), strip);

    QAccessibleInterface* menu = QAccessible::queryAccessibleInterface(strip);
    EXPECT_EQ(menu->role(), QAccessible::PopupMenu);
    ASSERT_EQ(menu->childCount(), 6) << "the emoji and its five tones";
    EXPECT_EQ(menu->child(2)->role(), QAccessible::MenuItem);
    // Item 0 is the plain emoji, so item n is tone n - 1 and item 2 matches tonesAt(toned).at(1).
    EXPECT_EQ(menu->child(2)->text(QAccessible::Name), grid->tonesAt(toned).at(1));
    EXPECT_TRUE(menu->child(0)->state().focused);

    QSignalSpy selected(&view, &EmojiPickerView::emojiSelected);
    // Two steps right lead from item 0 to item 2, the one whose name was checked above.
    QTest::keyClick(strip, Qt::Key_Right);
    QTest::keyClick(strip, Qt::Key_Right);
    EXPECT_TRUE(menu->child(2)->state().focused);
    QTest::keyClick(strip, Qt::Key_Return);
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected.at(0).at(0).toString(), grid->tonesAt(toned).at(1));
    EXPECT_FALSE(strip->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), grid);

    QTest::keyClick(grid, Qt::Key_Menu);
    ASSERT_TRUE(strip->isVisible());
    QTest::keyClick(strip, Qt::Key_Escape);
    EXPECT_FALSE(strip->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), grid);
    // Still the one signal from the Enter before: closing with Escape selects nothing.
    EXPECT_EQ(selected.size(), 1);
}

} // namespace
