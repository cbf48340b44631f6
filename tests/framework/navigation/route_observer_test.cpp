/*
 * Records the calls a navigator makes to its observers as lines of text and compares the whole
 * sequence. Each line names the changed route, the route the navigator passes along with it and
 * the route that is current at that moment, so wrong order, wrong neighbour and notifying too
 * early all show up as a difference. A second test covers observers that are removed, destroyed or
 * added twice, and ones that outlive the navigator.
 */
#include "navigation_fixture.h"

#include "framework/navigation/dialog_route.h"
#include "framework/navigation/page_route.h"
#include "framework/navigation/route_observer.h"

namespace {

// Accepts a null route, so a call without a neighbour is logged instead of crashing the test.
QString nameOf(const Route* route) {
    return route ? route->name() : QStringLiteral("null");
}

// Also records what the navigator shows as current at the time of each call.
class RecordingObserver : public RouteObserver {
public:
    explicit RecordingObserver(Navigator* navigator) : navigator_(navigator) {}

    void didPush(Route* route, Route* previous) override { add("push", route, previous); }
    void didPop(Route* route, Route* previous) override { add("pop", route, previous); }
    // The second route here is the one being replaced, not a neighbour in the stack.
    void didReplace(Route* route, Route* old) override { add("replace", route, old); }
    void didRemove(Route* route, Route* previous) override { add("remove", route, previous); }

    QStringList events;

private:
    void add(const char* what, Route* route, Route* other) {
        // The text is built during the call. Keeping the pointers and formatting later would read
        // routes that may have been deleted and would miss what was current.
        events << QStringLiteral("%1 %2 %3 (current %4)")
                      .arg(QLatin1String(what), nameOf(route), nameOf(other),
                           nameOf(navigator_->currentRoute()));
    }

    Navigator* navigator_;
};

} // namespace

using RouteObserverTest = NavigationFixture;

TEST_F(RouteObserverTest, HearsEveryChangeInOrderWithTheRightNeighbour) {
    RecordingObserver observer(navigator_);
    navigator_->addObserver(&observer);

    navigator_->push(new PageRoute(makePage("a"), "a"));
    navigator_->push(new PageRoute(makePage("b"), "b"));
    navigator_->push(new DialogRoute(makePage("c"), "c"));
    navigator_->pop();
    navigator_->pushReplacement(new PageRoute(makePage("b2"), "b2"));
    navigator_->push(new DialogRoute(makePage("d"), "d"));
    // The stack is "/", "a", "b2", "d", so index 1 is "a". It is not the top route, and "d" stays
    // current.
    navigator_->removeRoute(navigator_->routes().at(1));
    navigator_->push(new PageRoute(makePage("e"), "e"));
    // Reported as one pop per route from the top down, with the current route moving along each
    // time.
    navigator_->popUntilFirst();
    navigator_->setHome(makePage("home2"), "home2");

    // Every line already shows the state after its change; "pop c b" comes with "b" as current.
    EXPECT_EQ(observer.events, QStringList({
                                   "push a / (current a)",
                                   "push b a (current b)",
                                   "push c b (current c)",
                                   "pop c b (current b)",
                                   "replace b2 b (current b2)",
                                   "push d b2 (current d)",
                                   "remove a / (current d)",
                                   "push e d (current e)",
                                   "pop e d (current d)",
                                   "pop d b2 (current b2)",
                                   "pop b2 / (current /)",
                                   "replace home2 / (current home2)",
                               }));
}

TEST_F(RouteObserverTest, RemovedOrDestroyedObserversHearNothingMore) {
    RecordingObserver kept(navigator_);
    auto destroyed = std::make_unique<RecordingObserver>(navigator_);
    RecordingObserver removed(navigator_);
    navigator_->addObserver(&kept);
    navigator_->addObserver(destroyed.get());
    navigator_->addObserver(&removed);
    // Adding the same observer again must not double its calls: it ends with 2 events, one push
    // and one pop, not 4.
    navigator_->addObserver(&kept);

    navigator_->push(new PageRoute(makePage("a"), "a"));
    navigator_->removeObserver(&removed);
    // Destroyed without removeObserver(), so the destructor has to sign it off before the pop
    // notifies the rest.
    destroyed.reset();
    navigator_->pop();

    EXPECT_EQ(kept.events.size(), 2);
    // Heard the push but not the pop that followed its removal.
    EXPECT_EQ(removed.events.size(), 1);

    // An observer outliving its navigator is fine too.
    RecordingObserver survivor(navigator_);
    navigator_->addObserver(&survivor);
    // The local observers are destroyed at the end of the test, after the navigator, so their
    // destructors must not reach into it.
    delete navigator_.data();
}
