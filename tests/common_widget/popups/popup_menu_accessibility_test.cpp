/*
 * Drives a pop-up menu and its button by keyboard and through Qt's accessibility tree, and checks
 * that both agree on what is open, focused and chosen. The fixture shows a window with a line edit
 * and a button of three entries, and its callback appends each choice to a list that the tests
 * compare. A test opens the menu first, then reads it through the button or among the
 * application's accessible children. Closing is checked at once, while deletion of the closed menu
 * waits until deferred-delete events are sent.
 */
#include "common_widget/accessibility/accessible_controls.h"
#include "common_widget/buttons/common_popup_menu.h"
#include "common_widget/buttons/common_popup_menu_button.h"
#include "common_widget/buttons/common_popup_menu_item.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

enum class MenuChoice { copy, archive, remove };
using MenuEntry = CommonPopupMenuEntry<MenuChoice>;

// The pop-up menus listed under the application, as a screen reader walks the tree.
QList<QAccessibleInterface*> listedPopupMenus() {
    QList<QAccessibleInterface*> menus;
    QAccessibleInterface* app = QAccessible::queryAccessibleInterface(qApp);
    // The null check sits in the loop condition, so without an application interface the result is
    // an empty list. Only direct children are looked at, which is where an open menu is expected.
    for (int i = 0; app && i < app->childCount(); ++i) {
        QAccessibleInterface* child = app->child(i);
        if (child && child->role() == QAccessible::PopupMenu) {
            menus << child;
        }
    }
    return menus;
}

// Every object under `root` (itself included) whose state says focused.
int focusedUnder(QAccessibleInterface* root) {
    if (!root) {
        return 0;
    }
    // Counts on past the first hit, so that two objects claiming the focus at once show up as 2. A
    // null root gives 0.
    int count = root->state().focused ? 1 : 0;
    for (int i = 0; i < root->childCount(); ++i) {
        count += focusedUnder(root->child(i));
    }
    return count;
}

class PopupMenuAccessibilityTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Qt caches the interface it makes for an object, so whatever this sets up has to be in
        // place before the first query. It runs again for each test in the same process.
        accessible_controls::install();
        auto* row = new QHBoxLayout(&window_);
        before_ = new QLineEdit(&window_);
        row->addWidget(before_);
        // The trailing false disables Archive. It sits in the middle, at index 1, so that an arrow
        // key has to step over it to get from Copy to Delete.
        QList<MenuEntry> entries = {
            MenuEntry{MenuChoice::copy, QStringLiteral("Copy"), {}},
            MenuEntry{MenuChoice::archive, QStringLiteral("Archive"), {}, std::nullopt, false},
            MenuEntry{MenuChoice::remove, QStringLiteral("Delete"), {}},
        };
        button_ = new CommonPopupMenuButton<MenuChoice>(
            entries, [this](const MenuChoice& c) { chosen_ << c; }, 8, &window_);
        row->addWidget(button_);
        window_.resize(300, 60);
        window_.show();
        // Qt reports a focus widget only in an active window, so the key tests depend on this
        // wait. If it fails, the test body is skipped but TearDown still runs, which is why
        // button_ is set before it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window_));
    }

    void TearDown() override {
        // A test may end with its menu open; left so, it could still be listed under the
        // application when the next test counts menus.
        if (CommonPopupMenu* menu = button_->openMenu()) {
            menu->close();
        }
        // A null receiver stands for every object: pending deleteLater calls are carried out here
        // instead of waiting for an event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Opens the menu from the keyboard, the button focused.
    CommonPopupMenu* openByKeyboard() {
        // The key click goes to the button directly, but the focus is set first so that there is a
        // place for it to return to when the menu closes. The result is null if nothing opened, so
        // callers assert on it.
        button_->setFocus(Qt::TabFocusReason);
        QTest::keyClick(button_, Qt::Key_Space);
        return button_->openMenu();
    }

    // Owns both child widgets below, so the raw pointers are never deleted by hand. The fixture is
    // made anew for each test, so chosen_ starts empty.
    QWidget window_;
    QLineEdit* before_ = nullptr;
    CommonPopupMenuButton<MenuChoice>* button_ = nullptr;
    QList<MenuChoice> chosen_;
};

TEST_F(PopupMenuAccessibilityTest, TheOpenMenuIsAPopupMenuOfNamedItemsUnderTheApplication) {
    QAccessibleInterface* trigger = QAccessible::queryAccessibleInterface(button_);
    ASSERT_NE(trigger, nullptr);
    EXPECT_EQ(trigger->role(), QAccessible::ButtonMenu);
    // The fixture passes no such text, so this name comes from the button itself.
    EXPECT_EQ(trigger->text(QAccessible::Name), QStringLiteral("More actions"));
    EXPECT_TRUE(trigger->state().hasPopup);
    EXPECT_FALSE(trigger->state().expanded);
    EXPECT_TRUE(listedPopupMenus().isEmpty());

    CommonPopupMenu* menu = openByKeyboard();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(trigger->state().expanded);
    const QList<QAccessibleInterface*> menus = listedPopupMenus();
    ASSERT_EQ(menus.size(), 1);
    QAccessibleInterface* tree = menus.first();
    EXPECT_EQ(tree->object(), menu);
    // The link has to hold both ways: the application lists the menu, and the menu names the
    // application as its parent.
    EXPECT_EQ(tree->parent(), QAccessible::queryAccessibleInterface(qApp));

    QStringList names;
    for (int i = 0; i < tree->childCount(); ++i) {
        QAccessibleInterface* child = tree->child(i);
        if (child->role() == QAccessible::MenuItem) {
            names << child->text(QAccessible::Name);
            // Here i counts all children, whatever their role, so it is compared with indexOfChild
            // and not with the position in names.
            EXPECT_EQ(tree->indexOfChild(child), i);
            ASSERT_NE(child->actionInterface(), nullptr);
        }
    }
    // The disabled Archive is listed too: it can't be chosen, but a reader still has to announce
    // it.
    EXPECT_EQ(names, (QStringList{"Copy", "Archive", "Delete"}));

    // Pressed through the tree, an item chooses as a tap does.
    QAccessibleInterface* remove = nullptr;
    for (int i = 0; i < tree->childCount(); ++i) {
        if (tree->child(i)->text(QAccessible::Name) == QLatin1String("Delete")) {
            remove = tree->child(i);
        }
    }
    ASSERT_NE(remove, nullptr);
    remove->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // Read straight after the action with no events processed between, so the choice has to arrive
    // synchronously, and exactly once.
    EXPECT_EQ(chosen_, QList<MenuChoice>{MenuChoice::remove});
    EXPECT_TRUE(listedPopupMenus().isEmpty()) << "a closed menu leaves the tree";
    EXPECT_FALSE(trigger->state().expanded);
}

TEST_F(PopupMenuAccessibilityTest, ArrowsMoveTheFocusedHighlightPastDisabledItemsAndEnterChooses) {
    CommonPopupMenu* menu = openByKeyboard();
    ASSERT_NE(menu, nullptr);
    const QList<CommonPopupMenuItem*> items = menu->items();
    EXPECT_EQ(menu->highlightedIndex(), 0) << "opened by keyboard: the first item";
    EXPECT_TRUE(items[0]->isHighlighted());
    EXPECT_TRUE(items[0]->hasFocus());

    // Keys go to whichever widget has the focus now, looked up afresh for each press, because the
    // focus moves with the highlight. The path is 0, Down to 2, Down to 0, Up to 2, then Return on
    // Delete.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_EQ(menu->highlightedIndex(), 2) << "the disabled item is skipped";
    EXPECT_TRUE(items[2]->isHighlighted());
    EXPECT_FALSE(items[0]->isHighlighted());
    QAccessibleInterface* item = QAccessible::queryAccessibleInterface(items[2]);
    EXPECT_TRUE(item->state().focused);
    // value(0) gives null when no menu is listed, which counts as 0 and fails the check without a
    // crash.
    EXPECT_EQ(focusedUnder(listedPopupMenus().value(0)), 1) << "one focused object";

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_EQ(menu->highlightedIndex(), 0) << "round the end";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    EXPECT_EQ(menu->highlightedIndex(), 2);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(chosen_, QList<MenuChoice>{MenuChoice::remove});
    EXPECT_EQ(button_->openMenu(), nullptr);
}

TEST_F(PopupMenuAccessibilityTest, EscapeFromAnItemClosesAndTheFocusGoesBackToTheButton) {
    CommonPopupMenu* menu = openByKeyboard();
    ASSERT_NE(menu, nullptr);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    ASSERT_EQ(QApplication::focusWidget(), menu->items().at(2));
    ASSERT_EQ(listedPopupMenus().size(), 1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(button_->openMenu(), nullptr);
    EXPECT_TRUE(listedPopupMenus().isEmpty()) << "hidden, before its deletion";
    // Deleting the menu comes before the focus check, so the button must still hold the focus once
    // the menu object is gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(chosen_.isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), button_);
}

TEST_F(PopupMenuAccessibilityTest, TheButtonsPressActionOpensTheMenu) {
    QAccessibleInterface* trigger = QAccessible::queryAccessibleInterface(button_);
    ASSERT_NE(trigger->actionInterface(), nullptr);
    ASSERT_TRUE(trigger->actionInterface()->actionNames().contains(
        QAccessibleActionInterface::pressAction()));
    // No focus is set and no key is sent: the action alone has to open the menu. It stays open
    // here and is closed by TearDown.
    trigger->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_NE(button_->openMenu(), nullptr);
    EXPECT_EQ(listedPopupMenus().size(), 1);
}

} // namespace
