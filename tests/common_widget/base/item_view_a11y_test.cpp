/*
 * Checks how list rows and tabs appear to assistive technology: their roles, names, screen
 * positions and their focused, selected and invisible states. Two tests share ViewsScreen, which
 * builds a window with a field, a list and a tab bar; the third builds a stack of two lists to get
 * hidden and scrolled-away rows. The interfaces must be installed before a widget is first
 * queried, and the focus tests wait until the window is active, because a widget has keyboard
 * focus only in an active window. Expected positions are computed from the views themselves.
 */
#include "common_widget/accessibility/accessible_controls.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QLineEdit>
#include <QListWidget>
#include <QStackedWidget>
#include <QTabBar>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// The returned interface belongs to Qt's accessibility cache, so callers must not delete it.
QAccessibleInterface* describedAs(QWidget* widget) {
    accessible_controls::install();
    return QAccessible::queryAccessibleInterface(widget);
}

// The objects under `root` (widgets, rows and tabs) that say they are focused, by name.
QStringList focusedNames(QAccessibleInterface* root) {
    QStringList names;
    if (!root) {
        return names;
    }
    if (root->state().focused) {
        names << root->text(QAccessible::Name);
    }
    // The walk goes on below a focused object, so a list and its row both claiming the focus would
    // show up as two names. A null child ends its branch through the check at the top.
    for (int i = 0; i < root->childCount(); ++i) {
        names << focusedNames(root->child(i));
    }
    return names;
}

// A shown, active window with a field, a list and a tab bar; the list's and the bar's
// current entries are their second ones.
struct ViewsScreen {
    // Before any widget exists: Qt keeps the first description made for a widget.
    bool described = (accessible_controls::install(), true);
    QWidget window;
    // The three views become children of the window when the layout takes them, and the window
    // deletes them.
    QLineEdit* field = new QLineEdit;
    QListWidget* list = new QListWidget;
    QTabBar* tabs = new QTabBar;

    ViewsScreen() {
        field->setAccessibleName(QStringLiteral("Search"));
        list->setAccessibleName(QStringLiteral("Internal Chat"));
        list->addItems(
            {QStringLiteral("General"), QStringLiteral("Site Updates"), QStringLiteral("Yard B")});
        // This row shows "Yard B" but must be read by its accessible text, which adds the unread
        // count.
        list->item(2)->setData(Qt::AccessibleTextRole, QStringLiteral("Yard B, 2 unread"));
        list->item(2)->setData(Qt::AccessibleDescriptionRole, QStringLiteral("Group"));
        list->setCurrentRow(1);
        // The ampersand marks a keyboard shortcut and must not be part of the name, which is
        // "Chat".
        tabs->addTab(QStringLiteral("&Chat"));
        // A tab without text, as one showing only an icon would be, has nothing but its accessible
        // tab name to be found by.
        tabs->addTab(QString());
        tabs->setAccessibleTabName(1, QStringLiteral("Report"));
        tabs->setCurrentIndex(1);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(field);
        layout->addWidget(list);
        layout->addWidget(tabs);
        window.resize(320, 400);
        window.show();
        window.activateWindow();
    }
};

} // namespace

// Only the one control that holds the keyboard reads as focused: a list's current row and
// a bar's current tab only while their list or bar has the focus.
TEST(ItemViewA11y, OnlyTheCurrentRowOrTabOfTheFocusedViewIsFocused) {
    ViewsScreen screen;
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen.window));
    QAccessibleInterface* window = describedAs(&screen.window);
    QAccessibleInterface* list = describedAs(screen.list);
    QAccessibleInterface* bar = describedAs(screen.tabs);
    // The children are exactly the rows, so child(1) below is the second row.
    ASSERT_EQ(list->childCount(), 3);

    // Pairs the widget given the focus with the names that may then read as focused and with the
    // focus child expected from each view, null for a view without the focus.
    struct Case {
        QWidget* focus;
        QStringList focused;
        QAccessibleInterface* listFocusChild;
        QAccessibleInterface* barFocusChild;
    };
    const Case cases[] = {
        {screen.field, {QStringLiteral("Search")}, nullptr, nullptr},
        {screen.list, {QStringLiteral("Site Updates")}, list->child(1), nullptr},
        {screen.tabs, {QStringLiteral("Report")}, nullptr, bar->child(1)},
    };
    for (const Case& c : cases) {
        c.focus->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(c.focus->hasFocus());
        EXPECT_EQ(focusedNames(window), c.focused) << c.focused.join(',').toStdString();
        // Compared by pointer: the focus child must be the same interface object that child(1)
        // returns.
        EXPECT_EQ(list->focusChild(), c.listFocusChild);
        EXPECT_EQ(bar->focusChild(), c.barFocusChild);
        // Once its row or tab reads as focused, the view itself must not, or a reader would find
        // two focused objects.
        EXPECT_FALSE(list->state().focused) << "the row holds the list's focus";
        EXPECT_FALSE(bar->state().focused) << "the tab holds the bar's focus";
    }

    // Arrows move the focus with the current row.
    screen.list->setFocus(Qt::TabFocusReason);
    // From the second row, Down leads to the third.
    QTest::keyClick(screen.list, Qt::Key_Down);
    EXPECT_EQ(focusedNames(window), QStringList{QStringLiteral("Yard B, 2 unread")});
}

// Rows and tabs keep the roles, names and places readers and the end-to-end roads find
// them by; selected is not focused, and a tab's press selects it.
TEST(ItemViewA11y, RowsAndTabsKeepTheirRolesNamesAndPlaces) {
    ViewsScreen screen;
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen.window));
    // The focus is kept on the field so that selected and focused come apart: the second row and
    // the second tab are selected while neither is focused.
    screen.field->setFocus(Qt::TabFocusReason);
    QAccessibleInterface* list = describedAs(screen.list);
    QAccessibleInterface* bar = describedAs(screen.tabs);
    EXPECT_EQ(list->role(), QAccessible::List);
    EXPECT_EQ(list->text(QAccessible::Name), QStringLiteral("Internal Chat"));
    EXPECT_EQ(bar->role(), QAccessible::PageTabList);
    EXPECT_EQ(bar->text(QAccessible::Name), QStringLiteral("Report")) << "named by its current tab";

    const char* rows[] = {"General", "Site Updates", "Yard B, 2 unread"};
    for (int i = 0; i < 3; ++i) {
        QAccessibleInterface* row = list->child(i);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->role(), QAccessible::ListItem);
        EXPECT_EQ(row->text(QAccessible::Name), QString::fromUtf8(rows[i]));
        EXPECT_EQ(row->parent(), list);
        EXPECT_EQ(list->indexOfChild(row), i);
        // visualRect is relative to the viewport, not to the list with its frame, so it is the
        // viewport that maps it to the screen.
        const QRect visual = screen.list->visualRect(screen.list->model()->index(i, 0));
        const QRect onScreen(screen.list->viewport()->mapToGlobal(visual.topLeft()), visual.size());
        EXPECT_EQ(row->rect(), onScreen) << rows[i];
        // Looking up the middle of the row by screen position must lead back to the same object.
        EXPECT_EQ(list->childAt(onScreen.center().x(), onScreen.center().y()), row);
        EXPECT_TRUE(row->state().selectable);
        EXPECT_EQ(bool(row->state().selected), i == 1) << rows[i];
        EXPECT_FALSE(row->state().focused) << rows[i];
        EXPECT_FALSE(row->state().invisible) << rows[i];
    }
    EXPECT_EQ(list->child(2)->text(QAccessible::Description), QStringLiteral("Group"));

    const char* tabs[] = {"Chat", "Report"};
    for (int i = 0; i < 2; ++i) {
        QAccessibleInterface* tab = bar->child(i);
        ASSERT_NE(tab, nullptr);
        EXPECT_EQ(tab->role(), QAccessible::PageTab);
        EXPECT_EQ(tab->text(QAccessible::Name), QString::fromUtf8(tabs[i]));
        // Tab rectangles are relative to the bar itself, so here the widget does the mapping.
        EXPECT_EQ(tab->rect(), QRect(screen.tabs->mapToGlobal(screen.tabs->tabRect(i).topLeft()),
                                     screen.tabs->tabRect(i).size()));
        EXPECT_EQ(bool(tab->state().selected), i == 1) << tabs[i];
        EXPECT_FALSE(tab->state().focused) << tabs[i];
        EXPECT_EQ(bar->indexOfChild(tab), i);
    }
    QAccessibleActionInterface* press = bar->child(0)->actionInterface();
    ASSERT_NE(press, nullptr);
    // Pressing moves the current tab from 1 to 0 but must not take the keyboard focus from the
    // field.
    press->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(screen.tabs->currentIndex(), 0);
    EXPECT_TRUE(bar->child(0)->state().selected);
    EXPECT_FALSE(bar->child(0)->state().focused) << "the field keeps the focus";
}

// Rows nobody sees are not showing: those of a list on a hidden page, and those scrolled
// out of their list.
TEST(ItemViewA11y, RowsOfHiddenOrScrolledAwayPartsAreNotShowing) {
    accessible_controls::install();
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* stack = new QStackedWidget;
    auto* shown = new QListWidget;
    auto* hidden = new QListWidget;
    // Forty rows are far more than a window 200 high can show, so the last ones start out of view.
    for (int i = 0; i < 40; ++i) {
        shown->addItem(QStringLiteral("Row %1").arg(i));
    }
    hidden->addItems({QStringLiteral("My Tasks"), QStringLiteral("Client Invitation")});
    // A stacked widget shows the first page added to it, so the second list stays hidden.
    stack->addWidget(shown);
    stack->addWidget(hidden);
    layout->addWidget(stack);
    window.resize(300, 200);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    QAccessibleInterface* hiddenList = describedAs(hidden);
    ASSERT_EQ(hiddenList->childCount(), 2);
    EXPECT_TRUE(hiddenList->state().invisible);
    // The rows have to report this themselves, since a reader may reach them without looking at
    // their list.
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(hiddenList->child(i)->state().invisible)
            << hiddenList->child(i)->text(QAccessible::Name).toStdString();
    }
    QAccessibleInterface* shownList = describedAs(shown);
    EXPECT_FALSE(shownList->child(0)->state().invisible);
    EXPECT_TRUE(shownList->child(39)->state().invisible) << "below the list's end";
    // Scrolling swaps the two ends: row 0 leaves the view and row 39 enters it, and the same
    // interfaces must answer differently without being fetched anew.
    shown->scrollToBottom();
    EXPECT_TRUE(shownList->child(0)->state().invisible) << "scrolled above";
    EXPECT_FALSE(shownList->child(39)->state().invisible);
}
