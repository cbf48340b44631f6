/*
 * Drives a live Navigator through pushes, pops, replacements and removals, and after each change
 * compares the order of the route names, which pages show, and which routes and widgets have been
 * deleted. Pages and routes are watched through QPointer, and since a route that leaves the stack
 * is deleted later, flushDeletes() comes before most checks that something is gone. Further tests
 * look up navigators and routes from nested widgets and follow the keyboard focus up and down the
 * stack. Tests about running transitions switch animations on before their first push, so
 * visibility and deletion there lag behind the stack.
 */
#include "navigation_fixture.h"

#include "framework/navigation/bottom_sheet_route.h"
#include "framework/navigation/dialog_route.h"
#include "framework/navigation/page_route.h"
#include "framework/navigation/side_sheet_route.h"

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <functional>

namespace {

// Lists the names from the bottom of the stack to the top, so the home route comes first and one
// comparison checks order and depth together.
QStringList names(const Navigator& navigator) {
    QStringList out;
    for (const Route* route : navigator.routes()) {
        out << route->name();
    }
    return out;
}

} // namespace

using NavigatorStackTest = NavigationFixture;

TEST_F(NavigatorStackTest, PagesStackCoverTheOnesBelowAndComeBackOnPop) {
    // QPointer turns null when the widget is deleted, which lets the test look at it after the
    // pop; a raw pointer would dangle there.
    QPointer<QWidget> a = makePage("a");
    QPointer<QWidget> b = makePage("b");
    navigator_->push(new PageRoute(a, "a"));
    navigator_->push(new PageRoute(b, "b"));

    EXPECT_EQ(names(*navigator_), QStringList({"/", "a", "b"}));
    // The home route counts too: "/" plus two pushes gives 3.
    EXPECT_EQ(navigator_->depth(), 3);
    EXPECT_EQ(navigator_->currentRoute()->name(), "b");
    EXPECT_TRUE(navigator_->canPop());
    // Covered pages are hidden but alive.
    EXPECT_FALSE(home_->isVisible());
    EXPECT_FALSE(a->isVisible());
    EXPECT_TRUE(b->isVisible());
    EXPECT_EQ(b->geometry(), navigator_->rect());

    EXPECT_TRUE(navigator_->pop());
    // pop() only schedules the deletion, so the pending deletes have to run before b can read as
    // null.
    flushDeletes();
    EXPECT_TRUE(b.isNull());
    EXPECT_TRUE(a->isVisible());
    // Only the top page comes back: "a" still covers the home page, which has to wait for the next
    // pop.
    EXPECT_FALSE(home_->isVisible());

    EXPECT_TRUE(navigator_->pop());
    flushDeletes();
    EXPECT_TRUE(a.isNull());
    EXPECT_TRUE(home_->isVisible());

    // The home route stays.
    EXPECT_FALSE(navigator_->canPop());
    // Popping the last route is refused with false and leaves the stack as it was.
    EXPECT_FALSE(navigator_->pop());
    EXPECT_EQ(names(*navigator_), QStringList({"/"}));
    flushDeletes();
    EXPECT_FALSE(home_.isNull());
}

namespace {

// One kind of modal route: make wraps the given content in it, and name labels the case in the
// test's name and in failure messages.
struct ModalCase {
    const char* name;
    std::function<Route*(QWidget* content)> make;
};

// GoogleTest finds this overload by argument type and prints the name instead of the raw bytes of
// the struct.
void PrintTo(const ModalCase& c, std::ostream* os) {
    *os << c.name;
}

class ModalVisibilityTest : public NavigationFixture,
                            public ::testing::WithParamInterface<ModalCase> {};

} // namespace

// With home, page and modal stacked, the page hides home but the modal leaves the page showing. A
// further page hides both of them, and popping it must bring back both, not just the topmost one.
TEST_P(ModalVisibilityTest, KeepsThePageBelowVisibleUntilAPageCoversBoth) {
    QPointer<QWidget> page = makePage("page");
    QPointer<QWidget> content = makePage("content");
    navigator_->push(new PageRoute(page, "page"));
    Route* modal = navigator_->push(GetParam().make(content));

    EXPECT_TRUE(modal->isModal());
    EXPECT_TRUE(page->isVisible());
    EXPECT_TRUE(content->isVisible());
    EXPECT_FALSE(home_->isVisible());

    QPointer<QWidget> top = makePage("top");
    navigator_->push(new PageRoute(top, "top"));
    EXPECT_FALSE(page->isVisible());
    EXPECT_FALSE(content->isVisible());

    navigator_->pop();
    // Checked without flushing: visibility changes within pop() itself, only deletion is put off.
    EXPECT_TRUE(page->isVisible());
    EXPECT_TRUE(content->isVisible());

    navigator_->pop();
    flushDeletes();
    EXPECT_TRUE(content.isNull());
    EXPECT_TRUE(page->isVisible());
}

// The last argument builds the test name from the case name, so the names must be unique and free
// of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    AllModalRoutes, ModalVisibilityTest,
    ::testing::Values(
        ModalCase{"Dialog", [](QWidget* c) { return new DialogRoute(c, "modal"); }},
        ModalCase{"SideSheet", [](QWidget* c) { return new SideSheetRoute(c, 320, "modal"); }},
        ModalCase{"BottomSheet", [](QWidget* c) { return new BottomSheetRoute(c, "modal"); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NavigatorStackTest, PopUntilFirstAndReplacementsDeleteEveryRouteThatLeft) {
    QPointer<QWidget> a = makePage("a");
    QPointer<QWidget> dialog = makePage("dialog");
    QPointer<QWidget> b = makePage("b");
    // push() hands back the route it was given. Watching the route as well as its page shows that
    // neither outlives the other's removal.
    QPointer<Route> routeA = navigator_->push(new PageRoute(a, "a"));
    QPointer<Route> routeDialog = navigator_->push(new DialogRoute(dialog, "dialog"));
    QPointer<Route> routeB = navigator_->push(new PageRoute(b, "b"));

    navigator_->popUntilFirst();
    EXPECT_EQ(names(*navigator_), QStringList({"/"}));
    EXPECT_TRUE(home_->isVisible());
    flushDeletes();
    // QPointer<QObject> lets widgets and routes share one list. It is built after the flush, so a
    // pointer that has already been cleared is copied as null.
    for (const auto& gone :
         {QPointer<QObject>(a), QPointer<QObject>(dialog), QPointer<QObject>(b),
          QPointer<QObject>(routeA), QPointer<QObject>(routeDialog), QPointer<QObject>(routeB)}) {
        EXPECT_TRUE(gone.isNull());
    }

    QPointer<QWidget> c = makePage("c");
    QPointer<QWidget> d = makePage("d");
    navigator_->push(new PageRoute(c, "c"));
    // Only the top route is swapped: "/", "c" becomes "/", "d", and "c" is deleted like a popped
    // route.
    navigator_->pushReplacement(new PageRoute(d, "d"));
    EXPECT_EQ(names(*navigator_), QStringList({"/", "d"}));
    flushDeletes();
    EXPECT_TRUE(c.isNull());
    EXPECT_TRUE(d->isVisible());

    // A new home replaces the old one and leaves the routes above in place.
    QPointer<QWidget> oldHome = home_;
    QWidget* newHome = makePage("newHome");
    navigator_->setHome(newHome, "home2");
    EXPECT_EQ(names(*navigator_), QStringList({"home2", "d"}));
    // The new home starts out covered by "d", so it must stay hidden until "d" is popped below.
    EXPECT_FALSE(newHome->isVisible());
    flushDeletes();
    EXPECT_TRUE(oldHome.isNull());
    navigator_->pop();
    EXPECT_TRUE(newHome->isVisible());
}

TEST_F(NavigatorStackTest, RemoveRouteTakesAMiddleRouteOutAndUncoversWhatItHid) {
    QPointer<QWidget> a = makePage("a");
    QPointer<QWidget> b = makePage("b");
    QPointer<QWidget> dialog = makePage("dialog");
    navigator_->push(new PageRoute(a, "a"));
    Route* routeB = navigator_->push(new PageRoute(b, "b"));
    navigator_->push(new DialogRoute(dialog, "dialog"));
    // It is page "b" that hides "a"; the dialog above would have let it show.
    EXPECT_FALSE(a->isVisible());

    // Taking "b" out of "/", "a", "b", "dialog" leaves only the dialog above "a". Visibility
    // therefore has to be worked out again for the whole stack, not just for its top.
    EXPECT_TRUE(navigator_->removeRoute(routeB));
    EXPECT_EQ(names(*navigator_), QStringList({"/", "a", "dialog"}));
    EXPECT_TRUE(a->isVisible());
    EXPECT_TRUE(dialog->isVisible());
    flushDeletes();
    EXPECT_TRUE(b.isNull());

    // The home route cannot be removed this way either; the call reports false, as pop() does.
    EXPECT_FALSE(navigator_->removeRoute(navigator_->routes().first()));
}

TEST_F(NavigatorStackTest, OfFindsTheNearestNavigatorAndRouteFromNestedWidgets) {
    QWidget* page = makePage("page");
    Route* route = navigator_->push(new PageRoute(page, "page"));
    QLineEdit* nested = field(page, "second");

    EXPECT_EQ(Navigator::of(nested), navigator_.data());
    // The search starts at the widget itself, so a navigator finds itself, while the window lies
    // outside it and finds nothing.
    EXPECT_EQ(Navigator::of(navigator_), navigator_.data());
    EXPECT_EQ(Route::of(nested), route);
    EXPECT_EQ(Navigator::of(window_.get()), nullptr);

    // A navigator inside a page: widgets inside it find the inner one, the
    // inner navigator itself belongs to the outer route.
    auto* inner = new Navigator(page);
    QWidget* innerPage = makePage("inner");
    Route* innerHome = inner->setHome(innerPage);
    EXPECT_EQ(Navigator::of(field(innerPage, "first")), inner);
    EXPECT_EQ(Route::of(field(innerPage, "first")), innerHome);
    EXPECT_EQ(Route::of(inner), route);
}

TEST_F(NavigatorStackTest, FocusMovesIntoPushedRoutesAndBackToWhereItWasAfterPop) {
    // The second field is used on purpose: a pushed route focuses its first field, so only real
    // restoring of the old focus can lead back here.
    QLineEdit* homeSecond = field(home_, "second");
    homeSecond->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), homeSecond);

    QWidget* dialog = makePage("dialog");
    navigator_->push(new DialogRoute(dialog));
    EXPECT_EQ(QApplication::focusWidget(), field(dialog, "first"));

    // Tab stays inside the dialog.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), field(dialog, "second"));
    // The second Tab wraps from the last field to the first instead of leaving for the home page.
    // It also leaves the focus on "first", which is what the dialog must get back later.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), field(dialog, "first"));

    QWidget* page = makePage("page");
    navigator_->push(new PageRoute(page));
    field(page, "second")->setFocus();
    navigator_->push(new PageRoute(makePage("top")));

    // The stack is now home, dialog, page, top. Each pop uncovers one route, which must get back
    // the field that had the focus when it was covered.
    navigator_->pop();
    EXPECT_EQ(QApplication::focusWidget(), field(page, "second"));
    navigator_->pop();
    EXPECT_EQ(QApplication::focusWidget(), field(dialog, "first"));
    navigator_->pop();
    EXPECT_EQ(QApplication::focusWidget(), homeSecond);
}

TEST_F(NavigatorStackTest, TransitionsKeepTheRouteBelowAndThePoppedWidgetsUntilTheyEnd) {
    // Has to come before the push, or the page would be in place at once and there would be no
    // transition to look at.
    Navigator::setAnimationsEnabled(true);
    QPointer<QWidget> page = makePage("page");
    Route* route = navigator_->push(new PageRoute(page, "page"));
    route->setTransitionDuration(40);

    // Still sliding in: the home page shows beside it.
    EXPECT_TRUE(home_->isVisible());
    EXPECT_LT(route->transitionProgress(), 1.0);
    // Waiting runs the event loop, which the animation needs to advance. The home page being
    // hidden marks the end of the entry, so progress must be exactly 1.0 by then.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !home_->isVisible(); }));
    EXPECT_EQ(route->transitionProgress(), 1.0);
    EXPECT_EQ(page->geometry(), navigator_->rect());

    QList<QVariant> results;
    collectResult(route, &results);
    QPointer<Route> popped(route);
    navigator_->pop(42);
    // The stack and the result change at once; the widgets go after the exit.
    EXPECT_EQ(navigator_->depth(), 1);
    EXPECT_EQ(results, QList<QVariant>({42}));
    EXPECT_TRUE(home_->isVisible());
    // Flushing here proves that the deletion has not even been scheduled while the exit still
    // runs; without it the next check would pass for any deferred delete.
    flushDeletes();
    EXPECT_FALSE(page.isNull());
    EXPECT_TRUE(page->isVisible());
    // The deletion is scheduled at some point after the exit ends, so each poll flushes before it
    // looks.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        flushDeletes();
        return page.isNull() && popped.isNull();
    }));
}

TEST_F(NavigatorStackTest, RoutesReplacedMidTransitionLeaveNothingBehind) {
    Navigator::setAnimationsEnabled(true);
    QPointer<QWidget> a = makePage("a");
    QPointer<QWidget> b = makePage("b");
    navigator_->push(new PageRoute(a, "a"));
    // "a" stays under "b" until "b" has slid in...
    Route* routeB = navigator_->pushReplacement(new PageRoute(b, "b"));
    flushDeletes();
    // "a" has left the stack, yet its page survives a flush because the running transition still
    // needs it as a backdrop.
    EXPECT_FALSE(a.isNull());
    // ...which it never does when "b" is replaced first.
    navigator_->replaceRoute(routeB, new PageRoute(makePage("c"), "c"));
    flushDeletes();
    // One flush removes both pages even though "c" was pushed in with animations on: the
    // interrupted transition must let go of "a", and "b" is not kept either.
    EXPECT_TRUE(a.isNull());
    EXPECT_TRUE(b.isNull());
    EXPECT_EQ(names(*navigator_), QStringList({"/", "c"}));
}

TEST_F(NavigatorStackTest, APushedRouteTakesOwnershipAndAnUnpushedOneCleansUp) {
    QPointer<QWidget> page = makePage("orphan");
    QPointer<QWidget> content = makePage("content");
    // A route that was never pushed deletes its page in its own destructor, so no flush is needed
    // before the checks.
    delete new PageRoute(page);
    delete new DialogRoute(content);
    EXPECT_TRUE(page.isNull());
    EXPECT_TRUE(content.isNull());

    // A route can be on one stack only, once.
    Route* route = navigator_->push(new PageRoute(makePage("once"), "once"));
    navigator_->push(route);
    EXPECT_EQ(names(*navigator_), QStringList({"/", "once"}));
}

// A popped route is deleted later; when its navigator goes first, the route goes with it
// and does not call back into the navigator being destroyed.
TEST_F(NavigatorStackTest, ARoutePoppedJustBeforeItsNavigatorGoesWithIt) {
    QPointer<QWidget> page = makePage("popped");
    QPointer<Route> route = navigator_->push(new PageRoute(page, "popped"));
    ASSERT_TRUE(navigator_->pop());
    // Makes sure the deletion is still pending. A flush before this point would leave nothing for
    // the navigator's destructor to take along.
    ASSERT_FALSE(route.isNull());
    delete navigator_.data();
    // No flush here: the navigator's destructor itself must have deleted the popped route and its
    // page.
    EXPECT_TRUE(route.isNull());
    EXPECT_TRUE(page.isNull());
}
