/*
 * Checks how a change spreads from a notifier to the providers that watch it: who is rebuilt, how
 * often, when, and in what order listeners run. Providers that are listened to rebuild at once,
 * while others wait for their next read. A rebuilt value equal to the old one stops the change
 * there. Builders count their runs in a shared struct and log to the journal, so tests clear both
 * after the first builds to measure a single change.
 */
#include "state_test_support.h"

#include "framework/state/notifier.h"
#include "framework/state/notifier_provider.h"
#include "framework/state/provider.h"

namespace {

class Source : public Notifier<int> {
public:
    void set(int value) { setState(value); }

protected:
    int build(Ref&) override { return 0; }
};
const NotifierProvider<Source> sourceProvider({.name = "source"});

struct Builds {
    int doubled = 0;
    int plusOne = 0;
    int sum = 0;
    int parity = 0;
    int parityLabel = 0;
};
// Global because the provider builders below capture nothing; the fixture sets it to zero for each
// test.
Builds watchBuilds;

const Provider<int> doubledProvider([](Ref& ref) {
    ++watchBuilds.doubled;
    return ref.watch(sourceProvider).state() * 2;
});
const Provider<int> plusOneProvider([](Ref& ref) {
    ++watchBuilds.plusOne;
    return ref.watch(sourceProvider).state() + 1;
});
// Reaches the source by two paths.
const Provider<int> sumProvider([](Ref& ref) {
    ++watchBuilds.sum;
    const int sum = ref.watch(doubledProvider) + ref.watch(plusOneProvider);
    // The sum is captured by value, so the line logged at disposal shows the old build's result
    // and not the new one.
    ref.onDispose([sum] { note(QStringLiteral("dispose sum %1").arg(sum)); });
    note(QStringLiteral("build sum %1").arg(sum));
    return sum;
});

const Provider<int> parityProvider([](Ref& ref) {
    ++watchBuilds.parity;
    return ref.watch(sourceProvider).state() % 2;
});
const Provider<QString> parityLabelProvider([](Ref& ref) {
    ++watchBuilds.parityLabel;
    return ref.watch(parityProvider) ? QStringLiteral("odd") : QStringLiteral("even");
});

class WatchTest : public StateTest {
protected:
    // The base constructor has already emptied the journal, so only the counters are left to
    // reset.
    WatchTest() { watchBuilds = {}; }
    Source& source() { return container->read(sourceProvider); }
};

TEST_F(WatchTest, ListenedDiamondRebuildsOncePerChangeAfterTheOldOnDispose) {
    std::vector<int> heard;
    auto sub = container->listen(sumProvider, [&](const int& sum) { heard.push_back(sum); });
    EXPECT_EQ(container->read(sumProvider), 1);
    journal().clear();
    // Listening and reading have built the three providers once. Clearing the counters makes the
    // numbers below belong to the change alone.
    watchBuilds = {};

    source().set(5);
    // Both inputs of the sum change, yet it is built once, after the two are up to date: 5 * 2 +
    // (5 + 1) = 16. A half-updated sum would show up as an extra entry in heard.
    EXPECT_EQ(watchBuilds.sum, 1);
    EXPECT_EQ(watchBuilds.doubled, 1);
    EXPECT_EQ(watchBuilds.plusOne, 1);
    EXPECT_EQ(heard, std::vector<int>{16});
    EXPECT_EQ(journal(), (QStringList{"dispose sum 1", "build sum 16"}));

    source().set(6);
    EXPECT_EQ(watchBuilds.sum, 2);
    EXPECT_EQ(heard, (std::vector<int>{16, 19}));
}

TEST_F(WatchTest, UnlistenedDependentsRebuildLazilyOnceOnTheNextRead) {
    EXPECT_EQ(container->read(sumProvider), 1);
    watchBuilds = {};
    source().set(1);
    source().set(2);
    source().set(3);
    // Without a listener, three changes cause no build. The next read does the work once, from the
    // last state: 3 * 2 + (3 + 1) = 10.
    EXPECT_EQ(watchBuilds.sum, 0);
    EXPECT_EQ(watchBuilds.doubled, 0);
    EXPECT_EQ(container->read(sumProvider), 10);
    EXPECT_EQ(watchBuilds.sum, 1);
    EXPECT_EQ(watchBuilds.doubled, 1);
    EXPECT_EQ(watchBuilds.plusOne, 1);
    EXPECT_EQ(container->read(sumProvider), 10);
    EXPECT_EQ(watchBuilds.sum, 1);
}

TEST_F(WatchTest, EqualRebuiltValueStopsThePropagation) {
    int heard = 0;
    auto sub = container->listen(parityLabelProvider, [&] { ++heard; });
    watchBuilds = {};
    source().set(2); // parity stays 0
    // Parity must be rebuilt to learn that it is still 0. Since that equals the old value, the
    // label that watches it is left alone.
    EXPECT_EQ(watchBuilds.parity, 1);
    EXPECT_EQ(watchBuilds.parityLabel, 0);
    EXPECT_EQ(heard, 0);
    source().set(3);
    EXPECT_EQ(watchBuilds.parityLabel, 1);
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(container->read(parityLabelProvider), QStringLiteral("odd"));
}

TEST_F(WatchTest, EqualNotifierStateIsNotReported) {
    int heard = 0;
    auto sub = container->listen(sourceProvider, [&] { ++heard; });
    // 0 is already the built state, so nothing may be heard.
    source().set(0);
    EXPECT_EQ(heard, 0);
    source().set(4);
    source().set(4);
    EXPECT_EQ(heard, 1);
}

TEST_F(WatchTest, ListenerOfTheSourceReadsUpToDateDependents) {
    container->read(sumProvider);
    std::vector<int> seen;
    // The callback reads a dependent while the source is still notifying. It must get 2 * 2 + (2 +
    // 1) = 7 and not the sum from before the change.
    auto sub =
        container->listen(sourceProvider, [&] { seen.push_back(container->read(sumProvider)); });
    source().set(2);
    source().set(3);
    EXPECT_EQ(seen, (std::vector<int>{7, 10}));
}

// `combined` watches the source directly and through `step`, so a change makes
// both dirty; a listener of the source then pulls `combined`, whose build pulls
// `step`. The listener of `step` must not run inside that build, where reading
// `combined` would find it half built.
TEST_F(WatchTest, ListenersOfAProviderRebuiltInsideAnotherBuildRunAfterIt) {
    const Provider<int> step([](Ref& ref) { return ref.watch(sourceProvider).state() + 1; });
    const Provider<int> combined([&step](Ref& ref) {
        note("build combined");
        return ref.watch(sourceProvider).state() + ref.watch(step);
    });
    // The first read creates both providers and their watch links, without which the change below
    // would have nothing to mark dirty.
    container->read(combined);
    std::vector<int> seenByStepListener;
    auto onStep = container->listen(step, [&] {
        note("step listener");
        seenByStepListener.push_back(container->read(combined));
    });
    auto onSource = container->listen(sourceProvider, [&] { container->read(combined); });
    journal().clear();
    source().set(3);
    // One build of combined is enough: the step listener's read finds it finished, with 3 + (3 +
    // 1) = 7.
    EXPECT_EQ(journal(), (QStringList{"build combined", "step listener"}));
    EXPECT_EQ(seenByStepListener, std::vector<int>{7});
}

TEST_F(WatchTest, DependenciesNotWatchedByTheLatestBuildAreDropped) {
    class Choice : public Notifier<bool> {
    public:
        void choose(bool useSum) { setState(useSum); }

    protected:
        bool build(Ref&) override { return true; }
    };
    const NotifierProvider<Choice> choiceProvider;
    int chosenBuilds = 0;
    const Provider<int> chosen([&](Ref& ref) {
        ++chosenBuilds;
        return ref.watch(choiceProvider).state() ? ref.watch(sumProvider) : -1;
    });
    auto sub = container->listen(chosen, [] {});
    // The one watcher is chosen, whose first build took the branch that watches the sum.
    EXPECT_EQ(container->watcherCount(sumProvider), 1);
    container->read(choiceProvider).choose(false);
    EXPECT_EQ(container->read(chosen), -1);
    EXPECT_EQ(container->watcherCount(sumProvider), 0);
    // Zeroed after the rebuild caused by the choice, so a count above 0 could come only from a
    // link to the sum that was not dropped.
    chosenBuilds = 0;
    source().set(9);
    EXPECT_EQ(chosenBuilds, 0);
}

class Scaled : public Notifier<int> {
public:
    // A plain member outside the state: changing it notifies nobody, and it shows whether the
    // object was kept.
    int adds = 0;
    void add(int n) {
        ++adds;
        setState(state() + n);
    }

protected:
    int build(Ref& ref) override {
        // Belongs to one build and not to the object, so it runs at each rebuild although the
        // notifier lives on.
        ref.onDispose([] { note("dispose scaled"); });
        note("build scaled");
        return ref.watch(sourceProvider).state() * 10;
    }
};
const NotifierProvider<Scaled> scaledProvider;

TEST_F(WatchTest, WatchingNotifierRebuildsOnTheSameObject) {
    Scaled& scaled = container->read(scaledProvider);
    scaled.add(3);
    EXPECT_EQ(scaled.state(), 3);
    std::vector<int> heard;
    auto sub = container->listen(scaledProvider, [&](const int& s) { heard.push_back(s); });
    journal().clear();
    source().set(2);
    // The reference taken at the start stays valid, because the rebuild runs build again on the
    // same notifier.
    EXPECT_EQ(&container->read(scaledProvider), &scaled);
    // The state is built anew as 2 * 10, so the 3 added earlier is lost.
    EXPECT_EQ(scaled.state(), 20);
    EXPECT_EQ(scaled.adds, 1) << "members survive a rebuild";
    EXPECT_EQ(heard, std::vector<int>{20});
    EXPECT_EQ(journal(), (QStringList{"dispose scaled", "build scaled"}));
}

TEST_F(WatchTest, InvalidatedListenedProviderRebuildsAtOnceAndTellsItsListeners) {
    static int generation = 0;
    generation = 0;
    const Provider<int> generationProvider([](Ref& ref) {
        ref.onDispose([] { note("dispose generation"); });
        return ++generation;
    });
    std::vector<int> heard;
    auto sub = container->listen(generationProvider, [&](const int& g) { heard.push_back(g); });
    container->invalidate(generationProvider);
    // The first value, 1, is not heard because immediate delivery was not asked for. Having a
    // listener is what makes the rebuild happen inside invalidate.
    EXPECT_EQ(heard, std::vector<int>{2});
    EXPECT_EQ(journal(), QStringList{"dispose generation"});
    EXPECT_EQ(container->refresh(generationProvider), 3);
    // Refresh tells listeners as well as returning the value.
    EXPECT_EQ(heard, (std::vector<int>{2, 3}));
}

} // namespace
