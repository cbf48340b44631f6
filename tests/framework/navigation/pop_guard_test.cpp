/*
 * Checks who may stop a route from closing. Requests that ask (maybePop(), Escape, a click on the
 * barrier) go through the route's guard, synchronous or coroutine based, while pop() and
 * popUntilFirst() skip it. The first part crosses every guard with every trigger; the second uses
 * a guard that opens a confirm dialog, so the request stays pending while the stack can change
 * under it. QCoro tasks start running as soon as they are called, which is why the tests can look
 * at the stack right after a request.
 */
#include "navigation_fixture.h"

#include "framework/navigation/dialog_route.h"
#include "framework/navigation/page_route.h"

#include <QTest>

#include <functional>
#include <tuple>

namespace {

// Never suspends, so the task is already finished when the guard returns it. That exercises the
// asynchronous path while letting the parameterized test check the outcome without waiting.
QCoro::Task<bool> answerLater(bool answer) {
    co_return answer;
}

// install sets a guard that counts its calls through asked, which must outlive the guard's last
// call; allows is the answer it gives and thus the outcome to expect.
struct GuardCase {
    const char* name;
    std::function<void(Route*, int* asked)> install;
    bool allows;
};

// One way of asking for a close. All three share a signature, and each uses just the argument it
// needs.
struct Trigger {
    const char* name;
    std::function<void(NavigationFixture*, Navigator*, Route*)> fire;
};

void PrintTo(const GuardCase& c, std::ostream* os) {
    *os << c.name;
}
void PrintTo(const Trigger& t, std::ostream* os) {
    *os << t.name;
}

// Public wrappers, because the trigger lambdas are not members of the fixture and reach these
// through a cast to Triggers.
class Triggers : public NavigationFixture {
public:
    // With a null widget QTest sends the key to the widget that has the focus, like a real key
    // press. The cast picks the QWidget overload, as a bare nullptr would be ambiguous.
    void escape() { QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Escape); }
    // The point lies near the corner of the route's view, away from the dialog's content, so it
    // hits the barrier.
    void clickBarrier(Route* route) { clickAt(route->view(), QPoint(5, 5)); }
};

class PopGuardTest : public Triggers,
                     public ::testing::WithParamInterface<std::tuple<GuardCase, Trigger>> {};

} // namespace

TEST_P(PopGuardTest, DecidesWhetherAnAskingCloseHappens) {
    const auto& [guard, trigger] = GetParam();
    Route* dialog = navigator_->push(new DialogRoute(makePage("dialog"), "dialog"));
    int asked = 0;
    guard.install(dialog, &asked);
    QList<QVariant> results;
    collectResult(dialog, &results);

    trigger.fire(this, navigator_, dialog);

    EXPECT_EQ(asked, 1);
    // Home plus dialog makes 2; an allowed close leaves 1 and delivers a result, a refused one
    // changes nothing.
    EXPECT_EQ(navigator_->depth(), guard.allows ? 1 : 2);
    EXPECT_EQ(results.size(), guard.allows ? 1 : 0);

    // Forced pops never ask.
    navigator_->pop();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(navigator_->depth(), 1);
    // Both outcomes meet here. After a refusal the forced pop closes the dialog and delivers the
    // result now; after an allowed close only home is left, so it does nothing and the count stays
    // at 1.
    EXPECT_EQ(results.size(), 1);
}

// Four guards times three triggers gives twelve tests.
INSTANTIATE_TEST_SUITE_P(
    GuardsAndTriggers, PopGuardTest,
    ::testing::Combine(
        ::testing::Values(GuardCase{"SyncAllows",
                                    [](Route* r, int* asked) {
                                        // The comma operator counts the call first and then
                                        // returns the answer; the other guards do the same.
                                        r->setPopGuard([asked] { return ++*asked, true; });
                                    },
                                    true},
                          GuardCase{"SyncRefuses",
                                    [](Route* r, int* asked) {
                                        r->setPopGuard([asked] { return ++*asked, false; });
                                    },
                                    false},
                          GuardCase{"AsyncAllows",
                                    [](Route* r, int* asked) {
                                        r->setAsyncPopGuard(
                                            [asked] { return ++*asked, answerLater(true); });
                                    },
                                    true},
                          GuardCase{"AsyncRefuses",
                                    [](Route* r, int* asked) {
                                        r->setAsyncPopGuard(
                                            [asked] { return ++*asked, answerLater(false); });
                                    },
                                    false}),
        ::testing::Values(
            Trigger{"MaybePop", [](NavigationFixture*, Navigator* n, Route*) { n->maybePop(); }},
            Trigger{"Escape", [](NavigationFixture* f, Navigator*,
                                 Route*) { static_cast<Triggers*>(f)->escape(); }},
            Trigger{"BarrierClick", [](NavigationFixture* f, Navigator*,
                                       Route* r) { static_cast<Triggers*>(f)->clickBarrier(r); }})),
    [](const auto& info) {
        // Joins both names, for example "SyncAllowsMaybePop", so every combination stays unique.
        return std::string(std::get<0>(info.param).name) + std::get<1>(info.param).name;
    });

namespace {

// Asks through a confirm dialog: true only when it is popped with true.
QCoro::Task<bool> confirmDiscard(Navigator* navigator, int* asked) {
    ++*asked;
    Route* dialog =
        navigator->push(new DialogRoute(NavigationFixture::makePage("confirm"), "confirm"));
    QCoro::Task<QVariant> answering = dialog->result();
    // Suspends here with the confirm dialog on top. Control goes back to whoever asked for the
    // close, and the rest runs when the dialog leaves the stack.
    const QVariant answer = co_await std::move(answering);
    // A dialog dismissed without a value yields an invalid QVariant, and toBool() turns that into
    // false, meaning keep the route.
    co_return answer.toBool();
}

// Takes the task by value so that it lives in this coroutine's frame while waiting. Callers drop
// the returned task and the coroutine runs on regardless, so out must stay valid until the answer
// is in.
QCoro::Task<> record(QCoro::Task<bool> task, QList<bool>* out) {
    const bool answer = co_await task;
    out->append(answer);
}

} // namespace

using AsyncPopGuardTest = Triggers;

TEST_F(AsyncPopGuardTest, AConfirmDialogDecidesAndRepeatedRequestsDoNotAskTwice) {
    auto* editor =
        static_cast<DialogRoute*>(navigator_->push(new DialogRoute(makePage("editor"), "editor")));
    int asked = 0;
    Navigator* navigator = navigator_;
    editor->setAsyncPopGuard([navigator, &asked] { return confirmDiscard(navigator, &asked); });

    QList<bool> outcomes;
    // The value "draft" has to be kept while the question is open and is delivered only if the
    // guard agrees.
    record(navigator_->maybePop(QStringLiteral("draft")), &outcomes);
    ASSERT_EQ(navigator_->currentRoute()->name(), "confirm");
    EXPECT_TRUE(outcomes.isEmpty());

    // While the question is open, asking again changes nothing.
    editor->dismiss();
    // dismiss() would normally ask the guard; a count still at 1 shows that the pending question
    // absorbs the request.
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(navigator_->currentRoute()->name(), "confirm");

    // Escape dismisses only the confirm dialog: a null answer keeps the editor.
    escape();
    EXPECT_EQ(navigator_->currentRoute(), editor);
    EXPECT_EQ(outcomes, QList<bool>({false}));

    QList<QVariant> editorResult;
    collectResult(editor, &editorResult);
    // The refusal has ended the first request, so this one asks afresh and brings asked to 2.
    record(navigator_->maybePop(QStringLiteral("draft")), &outcomes);
    ASSERT_EQ(navigator_->currentRoute()->name(), "confirm");
    navigator_->pop(true);
    // A single pop(true) takes the depth from 3 to 1: closing the confirm dialog resumes the
    // guard, and the editor is popped before the call returns.
    EXPECT_EQ(navigator_->depth(), 1);
    EXPECT_EQ(editorResult, QList<QVariant>({QStringLiteral("draft")}));
    EXPECT_EQ(outcomes.last(), true);
    EXPECT_EQ(asked, 2);
}

TEST_F(AsyncPopGuardTest, ARouteRemovedWhileItsGuardRunsIsNotPoppedAgainNorIsAnother) {
    // Covers both states of a removed route: still alive and waiting for deletion, and already
    // deleted while its guard is suspended.
    for (const bool deleted : {false, true}) {
        SCOPED_TRACE(deleted ? "route deleted meanwhile" : "route removed meanwhile");
        navigator_->push(new PageRoute(makePage("a"), "a"));
        Route* editor = navigator_->push(new PageRoute(makePage("editor"), "editor"));
        int asked = 0;
        Navigator* navigator = navigator_;
        editor->setAsyncPopGuard([navigator, &asked] { return confirmDiscard(navigator, &asked); });

        QList<bool> outcomes;
        record(navigator_->maybePop(), &outcomes);
        ASSERT_EQ(navigator_->currentRoute()->name(), "confirm");
        // The stack "/", "a", "editor", "confirm" loses its third route, while the confirm dialog
        // stays open on top.
        navigator_->removeRoute(editor);
        if (deleted) {
            flushDeletes();
        }
        // The user confirms after the editor has already gone.
        navigator_->pop(true);
        // The guard answers true, yet the request reports false since its own route is gone. It
        // must not fall back to popping whatever is on top now, which would be "a".
        EXPECT_EQ(outcomes, QList<bool>({false}));
        EXPECT_EQ(navigator_->currentRoute()->name(), "a");
        // Brings the stack back to home for the second round.
        navigator_->popUntilFirst();
    }
}

TEST_F(AsyncPopGuardTest, MaybePopUntilFirstStopsAtTheFirstRefusal) {
    QStringList asked;
    auto guarded = [&](const QString& name, bool allows) {
        Route* route = navigator_->push(new PageRoute(makePage(name), name));
        // name is captured by value because the guard runs long after this helper has returned;
        // asked belongs to the test and outlives the routes' guards.
        route->setPopGuard([&asked, name, allows] { return asked << name, allows; });
    };
    guarded("a", true);
    guarded("b", false);
    guarded("c", true);

    QList<bool> outcomes;
    record(navigator_->maybePopUntilFirst(), &outcomes);
    EXPECT_EQ(outcomes, QList<bool>({false}));
    // Guards are asked from the top down: "c" agrees and is popped, "b" refuses and stops the run,
    // so "a" is never asked.
    EXPECT_EQ(asked, QStringList({"c", "b"}));
    EXPECT_EQ(navigator_->currentRoute()->name(), "b");

    // Forced: no guard is asked.
    navigator_->popUntilFirst();
    EXPECT_EQ(asked, QStringList({"c", "b"}));
    EXPECT_EQ(navigator_->depth(), 1);
}

TEST_F(AsyncPopGuardTest, MaybeCloseAllAlsoAsksTheHomeRoute) {
    Route* home = navigator_->routes().first();
    bool homeAllows = false;
    // Captured by reference so the answer can be switched between the two requests.
    home->setPopGuard([&] { return homeAllows; });
    Route* top = navigator_->push(new PageRoute(makePage("top"), "top"));
    top->setPopGuard([] { return true; });

    QList<bool> outcomes;
    record(navigator_->maybeCloseAll(), &outcomes);
    EXPECT_EQ(outcomes, QList<bool>({false}));
    // A refusal does not undo what went before: "top" had agreed and is already gone when home
    // says no.
    EXPECT_EQ(navigator_->depth(), 1);

    homeAllows = true;
    record(navigator_->maybeCloseAll(), &outcomes);
    EXPECT_EQ(outcomes, QList<bool>({false, true}));
    // The home route stays until the navigator goes.
    EXPECT_EQ(navigator_->depth(), 1);
}
