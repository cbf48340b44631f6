/*
 * Checks that a route hands over its result exactly once, however it leaves the stack, both to
 * onPopped() callbacks and to code awaiting result(). The parameterized test runs one way of
 * leaving per case and then destroys the navigator to provoke a second delivery. The flow tests
 * look at timing: awaiting code resumes inside pop(), listeners added late are served at once, and
 * a result task stays usable after its route has been deleted.
 */
#include "navigation_fixture.h"

#include "framework/navigation/dialog_route.h"
#include "framework/navigation/page_route.h"

#include <functional>

namespace {

// Both ways of receiving a result, so each case checks them alike.
struct ResultLog {
    QList<QVariant> callbacks;
    QList<QVariant> awaited;

    // The callback keeps a pointer to this log and no context object limits its life, so the log
    // must outlive the route.
    void watch(Route* route) {
        route->onPopped(nullptr, [this](const QVariant& v) { callbacks.append(v); });
        collectResult(route, &awaited);
    }
};

// leave gets the navigator pointer by reference, so a case that destroys the navigator can tell
// the test by setting it to null.
struct LeaveCase {
    const char* name;
    // Makes `target` leave the stack; `target` sits between a page and a top route.
    std::function<void(Navigator*& navigator, Route* target)> leave;
    QVariant expected;
};

void PrintTo(const LeaveCase& c, std::ostream* os) {
    *os << c.name;
}

class RouteResultTest : public NavigationFixture,
                        public ::testing::WithParamInterface<LeaveCase> {};

} // namespace

TEST_P(RouteResultTest, IsDeliveredExactlyOnce) {
    navigator_->push(new PageRoute(makePage("below"), "below"));
    Route* target = navigator_->push(new DialogRoute(makePage("target"), "target"));
    ResultLog log;
    log.watch(target);

    Navigator* navigator = navigator_;
    GetParam().leave(navigator, target);
    // Runs the route's deferred deletion before the checks, so an extra delivery from its
    // destructor would be caught too.
    flushDeletes();

    // Comparing whole lists checks the value and the count together: a missing or a doubled result
    // both fail.
    EXPECT_EQ(log.callbacks, QList<QVariant>({GetParam().expected}));
    EXPECT_EQ(log.awaited, QList<QVariant>({GetParam().expected}));

    // Whatever happens afterwards, nothing arrives a second time.
    delete navigator;
    flushDeletes();
    EXPECT_EQ(log.callbacks.size(), 1);
    EXPECT_EQ(log.awaited.size(), 1);
}

// Ways of leaving that carry no value still deliver, with a null QVariant, so waiting code is
// never left hanging.
INSTANTIATE_TEST_SUITE_P(
    WaysToLeave, RouteResultTest,
    ::testing::Values(LeaveCase{"Pop", [](Navigator*& n, Route*) { n->pop(QStringLiteral("ok")); },
                                "ok"},
                      LeaveCase{"PopUntilFirst",
                                [](Navigator*& n, Route*) {
                                    // The extra page makes popUntilFirst() go through several
                                    // routes, with the target not on top.
                                    n->push(new PageRoute(NavigationFixture::makePage("top")));
                                    n->popUntilFirst();
                                },
                                QVariant()},
                      LeaveCase{"RemoveFromTheMiddle",
                                [](Navigator*& n, Route* target) {
                                    n->push(new PageRoute(NavigationFixture::makePage("top")));
                                    // The second argument is the result for the removed route, so
                                    // even a route below the top can deliver a value.
                                    n->removeRoute(target, 7);
                                },
                                7},
                      LeaveCase{"PushReplacement",
                                [](Navigator*& n, Route*) {
                                    // The value 3 goes to the target being replaced, not to the
                                    // new page.
                                    n->pushReplacement(
                                        new PageRoute(NavigationFixture::makePage("new")), 3);
                                },
                                3},
                      LeaveCase{"NavigatorDestroyed",
                                [](Navigator*& n, Route*) {
                                    delete n;
                                    // The test deletes this pointer afterwards; null turns that
                                    // into a no-op instead of a double delete.
                                    n = nullptr;
                                },
                                QVariant()},
                      LeaveCase{"RouteDeletedByHand",
                                [](Navigator*&, Route* target) { delete target; }, QVariant()}),
    [](const auto& info) { return std::string(info.param.name); });

using RouteResultFlowTest = NavigationFixture;

namespace {

// A typical caller: asks through a dialog, then acts on the answer.
QCoro::Task<> askThenOpen(Navigator* navigator, QStringList* seen) {
    const QVariant answer =
        co_await navigator->push(new DialogRoute(NavigationFixture::makePage("ask"), "ask"))
            ->result();
    // The stack is already settled when the result arrives.
    seen->append(navigator->currentRoute()->name());
    // Copies the answer as text before the next push; seen has to outlive this coroutine, which
    // may finish long after its caller returned.
    seen->append(answer.toString());
    navigator->push(new PageRoute(NavigationFixture::makePage("next"), "next"));
}

} // namespace

TEST_F(RouteResultFlowTest, AwaitingCodeResumesOnTheSettledStackAndMayPushAgain) {
    QStringList seen;
    // The returned task is dropped. The coroutine has already run up to its co_await and continues
    // by itself once the dialog is popped.
    askThenOpen(navigator_, &seen);
    EXPECT_TRUE(seen.isEmpty());
    EXPECT_EQ(navigator_->currentRoute()->name(), "ask");

    navigator_->pop(QStringLiteral("yes"));
    EXPECT_EQ(seen, QStringList({"/", "yes"}));
    // The coroutine resumes inside pop(), so its own push has happened by the time pop() returns.
    // Depth 2 is home plus "next".
    EXPECT_EQ(navigator_->currentRoute()->name(), "next");
    EXPECT_EQ(navigator_->depth(), 2);
}

TEST_F(RouteResultFlowTest, LateListenersGetTheResultAtOnceAndDeadContextsNothing) {
    Route* route = navigator_->push(new PageRoute(makePage("page")));
    auto context = std::make_unique<QObject>();
    int boundCalls = 0;
    route->onPopped(context.get(), [&](const QVariant&) { ++boundCalls; });
    // With its context gone before the pop, the callback must be dropped rather than called.
    context.reset();

    navigator_->pop(5);
    EXPECT_EQ(boundCalls, 0);
    // The popped route may still be used here because its deletion is only pending and nothing has
    // flushed it yet.
    EXPECT_TRUE(route->isCompleted());

    QList<QVariant> late;
    route->onPopped(nullptr, [&](const QVariant& v) { late.append(v); });
    collectResult(route, &late);
    // One 5 comes from the late callback and one from the late await, both without returning to
    // the event loop.
    EXPECT_EQ(late, QList<QVariant>({5, 5}));
}

TEST_F(RouteResultFlowTest, AResultTaskOutlivesItsRoute) {
    QPointer<Route> route = navigator_->push(new PageRoute(makePage("page")));
    QCoro::Task<QVariant> pending = route->result();
    navigator_->pop(9);
    flushDeletes();
    // The rest proves something only if the route is really gone, hence an assertion that stops
    // the test.
    ASSERT_TRUE(route.isNull());
    EXPECT_TRUE(pending.isReady());
    // The task holds its own result, so this returns at once without needing the route.
    EXPECT_EQ(QCoro::waitFor(pending), QVariant(9));
}
