/*
 * Checks how long a listener lives and what it hears when it is tied to a subscription handle, to
 * a context QObject or to the Ref of a build. Most tests drive one notifier through value().set()
 * and compare what the callbacks recorded in locals or in the shared journal. Listener counts from
 * the container back this up, since silence alone would not prove that a listener was removed.
 * Several tests end a handle, a context or the container midway, so the order of those steps is
 * part of what is checked.
 */
#include "state_test_support.h"

#include "framework/state/notifier.h"
#include "framework/state/notifier_provider.h"
#include "framework/state/provider.h"

#include <QPointer>
#include <QTimer>

#include <optional>
#include <utility>
#include <vector>

namespace {

class Value : public Notifier<int> {
public:
    void set(int value) { setState(value); }

protected:
    int build(Ref&) override { return 0; }
};
const NotifierProvider<Value> valueProvider({.name = "value"});
const NotifierProvider<Value> otherProvider({.name = "other"});

// Listens to valueProvider for as long as each of its builds lives; rebuilt
// when otherProvider changes.
const Provider<int> echoProvider([](Ref& ref) {
    const int build = ref.watch(otherProvider).state();
    // The build number is captured by value, so a journal line tells which build's listener spoke:
    // once otherProvider has gone from 0 to 1, a change to 2 must read "echo1 heard 2".
    ref.listen(valueProvider, [build](const int& v) {
        note(QStringLiteral("echo%1 heard %2").arg(build).arg(v));
    });
    return build;
});

class ListenTest : public StateTest {
protected:
    // Goes through the container on every call, so it must not be used after container.reset().
    Value& value() { return container->read(valueProvider); }
};

TEST_F(ListenTest, ClosingOrDestroyingTheSubscriptionRemovesTheListener) {
    int heard = 0;
    auto first = container->listen(valueProvider, [&] { ++heard; });
    // An optional lets reset() destroy the handle in the middle of the test, while the first
    // handle is closed by hand. Both ways must lower the count by one.
    std::optional<ProviderSubscription> second = container->listen(valueProvider, [&] { ++heard; });
    EXPECT_EQ(container->listenerCount(valueProvider), 2);
    // The state after build is 0, so the value set here has to differ from it: an equal state is
    // not reported, and heard would stay 0.
    value().set(1);
    EXPECT_EQ(heard, 2);
    first.close();
    EXPECT_FALSE(first.isActive());
    EXPECT_EQ(container->listenerCount(valueProvider), 1);
    second.reset();
    EXPECT_EQ(container->listenerCount(valueProvider), 0);
    value().set(2);
    EXPECT_EQ(heard, 2);
    first.close(); // twice: nothing
}

TEST_F(ListenTest, MovedSubscriptionKeepsTheListener) {
    int heard = 0;
    ProviderSubscription moved;
    {
        auto original = container->listen(valueProvider, [&] { ++heard; });
        // The moved-from handle is destroyed at the end of this block. If it still owned the
        // subscription, the listener would go with it and heard would stay 0.
        moved = std::move(original);
    }
    value().set(1);
    EXPECT_EQ(heard, 1);
    EXPECT_TRUE(moved.isActive());
    // Assigning an empty handle over a live one must end the old subscription, so the count drops
    // from 1 to 0.
    moved = ProviderSubscription();
    EXPECT_EQ(container->listenerCount(valueProvider), 0);
}

TEST_F(ListenTest, FireImmediatelyDeliversTheCurrentState) {
    // Set before anyone listens, so the 7 heard below can come only from the immediate call that
    // the last argument asks for.
    value().set(7);
    std::vector<int> heard;
    auto sub = container->listen(
        valueProvider, [&](const int& v) { heard.push_back(v); }, true);
    EXPECT_EQ(heard, std::vector<int>{7});
}

TEST_F(ListenTest, ListenerAddedDuringANotificationWaitsForTheNextChange) {
    QStringList heard;
    std::optional<ProviderSubscription> late;
    auto sub = container->listen(valueProvider, [&](const int& v) {
        heard << QStringLiteral("first %1").arg(v);
        // Without this check the second notification would subscribe again and replace the late
        // listener while it is being served.
        if (!late) {
            late = container->listen(
                valueProvider, [&](const int& w) { heard << QStringLiteral("late %1").arg(w); });
        }
    });
    value().set(1);
    EXPECT_EQ(heard, (QStringList{"first 1"}));
    value().set(2);
    EXPECT_EQ(heard, (QStringList{"first 1", "first 2", "late 2"}));
}

TEST_F(ListenTest, ListenersRemovedDuringANotificationAreNotCalledAgain) {
    QStringList heard;
    std::optional<ProviderSubscription> self;
    std::optional<ProviderSubscription> later;
    auto remover = container->listen(valueProvider, [&] {
        heard << QStringLiteral("remover");
        // This listener was registered first, so it drops the later one before its turn in the
        // same notification. On the second change the optional is already empty and reset() does
        // nothing.
        later.reset();
    });
    self = container->listen(valueProvider, [&] {
        heard << QStringLiteral("self");
        self.reset(); // destroys the callback that is running
    });
    later = container->listen(valueProvider, [&] { heard << QStringLiteral("later"); });
    auto last = container->listen(valueProvider, [&] { heard << QStringLiteral("last"); });
    value().set(1);
    EXPECT_EQ(heard, (QStringList{"remover", "self", "last"}));
    // The remover and the last listener remain of the four.
    EXPECT_EQ(container->listenerCount(valueProvider), 2);
    heard.clear();
    value().set(2);
    EXPECT_EQ(heard, (QStringList{"remover", "last"}));
}

TEST_F(ListenTest, NestedChangeReachesEveryListenerWithTheLatestState) {
    QStringList heard;
    auto bump = container->listen(valueProvider, [&](const int& v) {
        heard << QStringLiteral("bump %1").arg(v);
        if (v == 1) {
            // Changes the state while watcher still waits to hear about 1. Watcher then gets 2
            // once and no 1, and the check on v keeps bump from changing the state again.
            value().set(2);
        }
    });
    auto watcher = container->listen(
        valueProvider, [&](const int& v) { heard << QStringLiteral("watcher %1").arg(v); });
    value().set(1);
    EXPECT_EQ(heard, (QStringList{"bump 1", "bump 2", "watcher 2"}));
}

TEST_F(ListenTest, RefListenIsClosedOnRebuildAndOnDisposal) {
    container->read(echoProvider);
    EXPECT_EQ(container->listenerCount(valueProvider), 1);
    value().set(1);
    container->read(otherProvider).set(1); // echoProvider is rebuilt on next read
    container->read(echoProvider);
    EXPECT_EQ(container->listenerCount(valueProvider), 1) << "the first build's listener is gone";
    value().set(2);
    EXPECT_EQ(journal(), (QStringList{"echo0 heard 1", "echo1 heard 2"}));

    journal().clear();
    // Nothing listens to echoProvider, so this ends its build without starting another. The
    // listener made by that build must go now, not at the next read.
    container->invalidate(echoProvider);
    EXPECT_EQ(container->listenerCount(valueProvider), 0);
    value().set(3);
    EXPECT_TRUE(journal().isEmpty());
}

TEST_F(ListenTest, ListenerBoundToAContextGoesWithIt) {
    int heard = 0;
    auto context = std::make_unique<QObject>();
    // No handle is kept here: the listener's life hangs on the context alone.
    container->listen(valueProvider, context.get(), [&] { ++heard; });
    value().set(1);
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(container->listenerCount(valueProvider), 1);
    context.reset();
    EXPECT_EQ(container->listenerCount(valueProvider), 0);
    value().set(2);
    EXPECT_EQ(heard, 1);
}

TEST_F(ListenTest, ListenWithPreviousPairsEachStateWithTheOneSeenBefore) {
    std::vector<std::pair<int, int>> heard;
    // Declared after heard, so it is destroyed first and its listener is gone before the vector
    // the callback writes to.
    QObject context;
    // With 4 already set, the immediate call pairs it with the given initial state, giving {-1,
    // 4}.
    value().set(4);
    container->listenWithPrevious(
        valueProvider, &context,
        [&](const int& previous, const int& next) { heard.emplace_back(previous, next); }, true,
        -1);
    value().set(5);
    value().set(5); // unchanged: not reported, so the next pair still starts from 5
    value().set(7);
    EXPECT_EQ(heard, (std::vector<std::pair<int, int>>{{-1, 4}, {4, 5}, {5, 7}}));

    // Without an initial state the first pair starts from a default one.
    std::vector<std::pair<int, int>> second;
    container->listenWithPrevious(
        valueProvider, &context,
        [&](const int& previous, const int& next) { second.emplace_back(previous, next); });
    // The provider goes from 7 to 8, yet the pair is {0, 8}: the previous value starts as a
    // default int and is not taken from the provider.
    value().set(8);
    EXPECT_EQ(second, (std::vector<std::pair<int, int>>{{0, 8}}));
}

TEST_F(ListenTest, ContextMayBeAnyQObjectAndTheCallbackCaptureless) {
    // Static, so that the lambda can use it without a capture. It is set to 0 separately because a
    // static keeps its value if the test runs again in one process.
    static int heard = 0;
    heard = 0;
    auto timer = std::make_unique<QTimer>();
    container->listen(valueProvider, timer.get(), [] { ++heard; });
    value().set(1);
    timer.reset();
    value().set(2);
    EXPECT_EQ(heard, 1);
}

TEST_F(ListenTest, ContextListenerOutlivingTheContainerIsHarmless) {
    auto context = std::make_unique<QObject>();
    // Stands for what a listener captures of its widget; its count shows who still holds it.
    auto captured = std::make_shared<int>(0);
    int heard = 0;
    container->listen(valueProvider, context.get(), [captured, &heard] { ++heard; });
    value().set(1);
    ASSERT_EQ(heard, 1);
    // One count is the local pointer and the other is the copy inside the callback held by the
    // container.
    ASSERT_EQ(captured.use_count(), 2);

    container.reset();
    // The container took its listener with it: nothing of it is held or called any more.
    EXPECT_EQ(captured.use_count(), 1);
    EXPECT_EQ(heard, 1);
    // The context's end finds the subscription already closed and leaves it at that.
    context.reset();
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(captured.use_count(), 1);
}

TEST_F(ListenTest, LifetimeObjectEndsWithEachBuild) {
    // A QPointer turns null when its object is destroyed, which lets the test see the end of a
    // build's lifetime object.
    static QPointer<QObject> lifetime;
    static int connectedCalls = 0;
    connectedCalls = 0;
    QObject emitter;
    const Provider<int> bound([&emitter](Ref& ref) {
        lifetime = ref.lifetime();
        // The lifetime object is the connection's context, so Qt drops the connection when that
        // object is destroyed.
        QObject::connect(&emitter, &QObject::objectNameChanged, ref.lifetime(),
                         [] { ++connectedCalls; });
        return 0;
    });
    container->read(bound);
    // Copied because the next build overwrites the static pointer.
    QPointer<QObject> first = lifetime;
    ASSERT_TRUE(first);
    emitter.setObjectName(QStringLiteral("a"));
    EXPECT_EQ(connectedCalls, 1);
    container->invalidate(bound);
    EXPECT_TRUE(first.isNull());
    // The name must differ from "a", as Qt emits objectNameChanged only for a real change.
    emitter.setObjectName(QStringLiteral("b"));
    EXPECT_EQ(connectedCalls, 0 + 1);
    container->read(bound);
    EXPECT_TRUE(lifetime);
    EXPECT_NE(lifetime, first);
    container.reset();
    EXPECT_TRUE(lifetime.isNull());
}

} // namespace
