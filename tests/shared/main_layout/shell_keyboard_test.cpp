/*
 * Drives a signed-in main window with key events and checks where the focus lands and what the
 * accessibility tree exposes. The tests sign in through MainLayoutHarness and then open the layout
 * by openFocused, because keys are sent to the focus widget and there is none until the window is
 * active. The first follows Tab around the whole window, the second uses the arrows, Home, Enter
 * and Space inside the sidebar, and the third switches tabs and searches the accessible children
 * for the current and the former page.
 */
#include "main_layout_harness.h"

#include "shared/company_switcher/company_pill.h"
#include "shared/main_layout/main_layout.h"
#include "shared/main_layout/main_layout_providers.h"
#include "shared/sidebar/main_sidebar.h"
#include "shared/sidebar/navigation_item.h"

#include "framework/navigation/navigator.h"

#include <QAccessible>
#include <QApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Expects signIn to have been called. The wait is an EXPECT and not an ASSERT because a fatal
// assertion can't be used in a function that returns a value.
MainLayout& openFocused(MainLayoutHarness& h) {
    MainLayout& layout = h.open(QSize(1280, 800));
    h.navigator->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(h.navigator.get()));
    return layout;
}

// The widgets Tab visits from the focus, in order, until it comes back around.
QList<QWidget*> tabStops(QWidget* window, int limit = 80) {
    QList<QWidget*> stops;
    for (int i = 0; i < limit; ++i) {
        // With nothing focused the key goes to the window itself, so the walk can also start from
        // there.
        QWidget* at = QApplication::focusWidget() ? QApplication::focusWidget() : window;
        QTest::keyClick(at, Qt::Key_Tab);
        QWidget* now = QApplication::focusWidget();
        // The starting widget isn't recorded up front, so it comes last: starting on A with B and
        // C after it, the list becomes B, C, A, and the next Tab lands on B and ends the loop. The
        // focus is therefore left on the first stop, which the Shift+Tab check below relies on.
        if (!now || stops.contains(now)) {
            break;
        }
        stops.append(now);
    }
    return stops;
}

} // namespace

TEST(ShellKeyboard, AFreshShellStartsAtTheSelectedSectionAndTabGoesOnIntoItsPage) {
    MainLayoutHarness h;
    const MainLayoutHarness::Account account{.permissions = {"view_note", "view_contact"}};
    // The company pill comes with the list, after the rest of the sidebar was built.
    h.socket.backend.onJson(
        "GET", QStringLiteral("/company/list"), 200,
        QJsonObject{{"data", QJsonArray{MainLayoutHarness::company(account).toJson()}}});
    h.signIn(account);
    MainLayout& layout = openFocused(h);
    MainSidebar* sidebar = layout.sidebar();
    ASSERT_NE(sidebar, nullptr);
    // The pill appears only once the list has been answered; walking earlier would miss its tab
    // stop.
    ASSERT_TRUE(SocketHarness::spin([&] { return sidebar->findChild<CompanyPill*>() != nullptr; }));
    NavigationItem* chat = sidebar->items().first();
    ASSERT_TRUE(chat->isSelected());
    // The test has set no focus itself, so this is the shell's own choice.
    EXPECT_EQ(QApplication::focusWidget(), chat);

    // Tab from the section goes into its page, then around to the top of the sidebar.
    const QList<QWidget*> stops = tabStops(h.navigator.get());
    ASSERT_GE(stops.size(), 3);
    EXPECT_TRUE(layout.currentPage()->isAncestorOf(stops.first())) << "Tab never reaches the page";
    EXPECT_EQ(stops.last(), chat);
    // Index of the first sidebar stop. It stays -1 if there is none, and 0 would mean that the
    // page was skipped; the ASSERT_GE after the loop catches both.
    qsizetype top = -1;
    for (qsizetype i = 0; i < stops.size(); ++i) {
        if (sidebar->isAncestorOf(stops[i])) {
            top = i;
            break;
        }
    }
    ASSERT_GE(top, 1);
    int sections = 0;
    for (qsizetype i = 0; i < stops.size(); ++i) {
        QWidget* stop = stops[i];
        // The page's stops, then the sidebar's from top to bottom; nothing else.
        EXPECT_EQ(sidebar->isAncestorOf(stop), i >= top) << i;
        EXPECT_TRUE(sidebar->isAncestorOf(stop) || layout.currentPage()->isAncestorOf(stop)) << i;
        // Starts one past `top`, so both neighbours are in the sidebar. Their upper edges are
        // compared in sidebar coordinates and must strictly increase, which means two stops side
        // by side would fail too.
        if (i > top) {
            EXPECT_LT(stops[i - 1]->mapTo(sidebar, QPoint()).y(),
                      stop->mapTo(sidebar, QPoint()).y())
                << i;
        }
        // The cast gives null for other widgets, so this adds 1 for a section and 0 for the rest.
        sections += qobject_cast<NavigationItem*>(stop) != nullptr;
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(stop);
        ASSERT_NE(a, nullptr);
        EXPECT_FALSE(a->text(QAccessible::Name).isEmpty())
            << "unnamed stop " << stop->metaObject()->className();
    }
    // One stop for all sections: the arrow keys move among them.
    EXPECT_EQ(sections, 1);
    EXPECT_TRUE(stops.contains(sidebar->findChild<CompanyPill*>()));

    // Shift+Tab walks the same way back.
    ASSERT_EQ(QApplication::focusWidget(), stops.first());
    // The focus rests on the first stop, so one step back has to close the circle at the last one.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), stops.last());
}

TEST(ShellKeyboard, SectionsArePageTabsTheArrowsMoveBetweenAndEnterOpens) {
    MainLayoutHarness h;
    ProviderContainer& container = h.signIn({.permissions = {"view_note", "view_contact"}});
    MainLayout& layout = openFocused(h);
    const QList<NavigationItem*> items = layout.sidebar()->items();
    // The arrow checks below go as far as index 2.
    ASSERT_GE(items.size(), 3);
    items.first()->setFocus();

    for (NavigationItem* item : items) {
        QAccessibleInterface* tab = QAccessible::queryAccessibleInterface(item);
        ASSERT_NE(tab, nullptr);
        EXPECT_EQ(tab->role(), QAccessible::PageTab);
        EXPECT_EQ(tab->text(QAccessible::Name), item->title());
        EXPECT_FALSE(tab->text(QAccessible::Name).isEmpty());
        // Chat is the open section after signing in, so only the first item may report itself as
        // selected.
        EXPECT_EQ(tab->state().selected, item == items.first()) << item->model().id.toStdString();
    }

    // The focus widget is looked up again for each key, since the arrows move the focus from item
    // to item.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), items.at(1));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), items.at(2));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), items.at(1));
    // Moving looks only; the section opens on Enter.
    EXPECT_EQ(container.read(selectedTabProvider).state(), AppTab::chat);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(container.read(selectedTabProvider).state(), items.at(1)->model().tab);
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(items.at(1))->state().selected);
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(items.first())->state().selected);
    // Home moves the focus back to the first item while the second section is still the open one;
    // Space then opens chat again.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home);
    EXPECT_EQ(QApplication::focusWidget(), items.first());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_EQ(container.read(selectedTabProvider).state(), AppTab::chat);

    // "Press" opens the section as a screen reader asks.
    QAccessibleInterface* last = QAccessible::queryAccessibleInterface(items.last());
    ASSERT_NE(last->actionInterface(), nullptr);
    // The focus is still on the first item here, so the press has to work on an item that isn't
    // focused.
    last->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(container.read(selectedTabProvider).state(), items.last()->model().tab);
}

namespace {

// Whether `target` (or a widget inside it) is reachable from `from` through the children
// screen readers are given.
bool reaches(QAccessibleInterface* from, const QWidget* target, int depth = 0) {
    // The depth limit ends the recursion however deep the tree goes.
    if (!from || depth > 80) {
        return false;
    }
    // An accessible element without a QObject, or with one that isn't a widget, gives null here
    // and is searched through its children instead.
    if (auto* w = qobject_cast<QWidget*>(from->object());
        w && (w == target || target->isAncestorOf(w))) {
        return true;
    }
    for (int i = 0; i < from->childCount(); ++i) {
        if (reaches(from->child(i), target, depth + 1)) {
            return true;
        }
    }
    return false;
}

} // namespace

TEST(ShellKeyboard, ThePagesOfOtherSectionsAreOutOfTheAccessibilityTree) {
    MainLayoutHarness h;
    ProviderContainer& container = h.signIn({.permissions = {"view_note", "view_contact"}});
    MainLayout& layout = openFocused(h);
    QWidget* chat = layout.currentPage();
    ASSERT_NE(chat, nullptr);
    // Kept across the tab switches; each reaches() call walks the children anew and so sees the
    // current tree.
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(h.navigator.get());
    EXPECT_TRUE(reaches(window, chat));

    for (const AppTab tab : {AppTab::note, AppTab::contactBook}) {
        container.read(selectedTabProvider).select(tab);
        QWidget* shown = layout.currentPage();
        // Fatal, because with the same page still shown the two expectations below would
        // contradict each other.
        ASSERT_NE(shown, chat);
        EXPECT_TRUE(reaches(window, shown)) << int(tab);
        // Kept for coming back, but no row or button of it reads as there.
        EXPECT_FALSE(reaches(window, chat)) << int(tab);
    }
    container.read(selectedTabProvider).select(AppTab::chat);
    // Uses the pointer taken before the switches, so the chat page has to be the same widget as at
    // the start and not a rebuilt one.
    EXPECT_TRUE(reaches(window, chat));
}
