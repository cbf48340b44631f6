/*
 * Pins down when a provider marked autoDispose goes away. Once nothing listens to it, watches it
 * or holds a keep-alive link, a countdown of keepAliveMs starts, and a new use before the end
 * cancels it. The tests move the clock by hand, ask the container whether the provider still
 * exists, and use the journal to tell a value that was kept from one that was rebuilt. Counts of
 * pending timers show that no countdown is left behind.
 */
#include "state_test_support.h"

#include "framework/state/notifier.h"
#include "framework/state/notifier_provider.h"
#include "framework/state/provider.h"
#include "framework/state/provider_family.h"

#include <optional>

namespace {

// Makes a provider that writes its builds and disposals to the journal. The name is kept as a bare
// pointer, so it must outlive the provider; the string literals used here do. The build is noted
// before the body runs, so a provider comes before the ones it watches in the journal.
Provider<int> disposable(
    const char* name, std::int64_t keepAliveMs,
    std::function<int(Ref&)> body = [](Ref&) { return 1; }) {
    return Provider<int>(
        [name, body](Ref& ref) {
            note(QStringLiteral("build %1").arg(name));
            ref.onDispose([name] { note(QStringLiteral("dispose %1").arg(name)); });
            return body(ref);
        },
        {.name = name, .autoDispose = true, .keepAliveMs = keepAliveMs});
}

const Provider<int> sessionProvider = disposable("session", 1000);
const Provider<int> leafProvider = disposable("leaf", 50);
// Watching keeps the leaf in use for as long as the branch exists.
const Provider<int> branchProvider =
    disposable("branch", 100, [](Ref& ref) { return ref.watch(leafProvider) + 1; });
const Provider<int> immediateProvider = disposable("immediate", 0);

class AutoDisposeTest : public StateTest {
protected:
    // Advances to just before and exactly at `ms` from now, checking that the
    // provider goes exactly then.
    void expectDisposedAfter(const ProviderBase& provider, std::int64_t ms) {
        // For a delay of 1000 this moves 999, expects the provider still there, then moves 1 more.
        // A delay of 0 has no moment before it, so the first check is skipped.
        if (ms > 0) {
            time.advance(ms - 1);
            EXPECT_TRUE(container->exists(provider)) << "disposed early";
        }
        time.advance(1);
        EXPECT_FALSE(container->exists(provider)) << "not disposed on time";
    }
};

TEST_F(AutoDisposeTest, DisposedExactlyWhenTheDelayAfterTheLastListenerHasPassed) {
    auto first = container->listen(sessionProvider, [] {});
    auto second = container->listen(sessionProvider, [] {});
    time.advance(5000);
    first.close();
    time.advance(5000);
    EXPECT_TRUE(container->exists(sessionProvider)) << "one listener is left";
    second.close();
    expectDisposedAfter(sessionProvider, 1000);
    EXPECT_EQ(journal(), (QStringList{"build session", "dispose session"}));
    EXPECT_EQ(time.pendingTimers(), 0);
}

TEST_F(AutoDisposeTest, ListenerReturningDuringTheDelayCancelsTheDisposal) {
    // The optional lets a test drop the subscription by destroying it, which counts as closing it.
    std::optional<ProviderSubscription> sub = container->listen(sessionProvider, [] {});
    sub.reset();
    time.advance(600);
    sub = container->listen(sessionProvider, [] {});
    // The returning listener removed the timer itself. The 600 already waited do not count later:
    // the next countdown runs the full 1000 again.
    EXPECT_EQ(time.pendingTimers(), 0);
    time.advance(5000);
    EXPECT_TRUE(container->exists(sessionProvider));
    sub.reset();
    expectDisposedAfter(sessionProvider, 1000);
    EXPECT_EQ(journal(), (QStringList{"build session", "dispose session"})) << "kept, not rebuilt";
}

TEST_F(AutoDisposeTest, ReadAloneDoesNotKeepItAlive) {
    EXPECT_EQ(container->read(sessionProvider), 1);
    // A read leaves no listener behind, so the countdown starts with the read itself.
    expectDisposedAfter(sessionProvider, 1000);
    EXPECT_EQ(container->read(sessionProvider), 1);
    EXPECT_EQ(journal(), (QStringList{"build session", "dispose session", "build session"}));
}

TEST_F(AutoDisposeTest, ZeroDelayDisposesOnTheNextTurnNotDuringTheCall) {
    {
        auto sub = container->listen(immediateProvider, [] {});
    }
    // Re-listening in the same turn keeps the value.
    auto again = container->listen(immediateProvider, [] {});
    // Moving the clock by 0 runs what is already due, which stands for the next turn of the event
    // loop.
    time.advance(0);
    EXPECT_TRUE(container->exists(immediateProvider));
    again.close();
    // Closing the last listener only schedules the disposal, even with no delay, so code still
    // running in this turn can go on using the value.
    EXPECT_TRUE(container->exists(immediateProvider));
    time.advance(0);
    EXPECT_FALSE(container->exists(immediateProvider));
}

TEST_F(AutoDisposeTest, WatchedChainIsDisposedLinkByLinkWithoutLeaks) {
    std::optional<ProviderSubscription> sub = container->listen(branchProvider, [] {});
    EXPECT_EQ(container->watcherCount(leafProvider), 1);
    time.advance(10'000);
    EXPECT_TRUE(container->exists(leafProvider)) << "watched, so kept";
    sub.reset();
    expectDisposedAfter(branchProvider, 100);
    // The leaf's 50 did not run alongside the branch's 100: it lost its watcher only when the
    // branch was disposed, and its own countdown began then.
    EXPECT_TRUE(container->exists(leafProvider));
    expectDisposedAfter(leafProvider, 50);
    EXPECT_EQ(journal(),
              (QStringList{"build branch", "build leaf", "dispose branch", "dispose leaf"}));
    EXPECT_EQ(container->providerCount(), 0u);
    EXPECT_EQ(time.pendingTimers(), 0);
}

TEST_F(AutoDisposeTest, RefListenKeepsTheTargetAliveUntilTheListenerGoes) {
    const Provider<int> listener([](Ref& ref) {
        ref.listen(sessionProvider, [] {});
        return 0;
    });
    // This provider is not marked autoDispose, so it stays after a mere read, and the listen made
    // by its build stays with it.
    container->read(listener);
    time.advance(5000);
    EXPECT_TRUE(container->exists(sessionProvider));
    EXPECT_EQ(container->listenerCount(sessionProvider), 1);
    container->invalidate(listener); // closes the listen of the old build
    EXPECT_EQ(container->listenerCount(sessionProvider), 0);
    expectDisposedAfter(sessionProvider, 1000);
}

TEST_F(AutoDisposeTest, KeepAliveLinkHoldsTheValueUntilClosedOrRebuilt) {
    // Static, so that the build, which captures nothing, can hand the link out to the test.
    static std::optional<KeepAliveLink> link;
    const Provider<int> cached(
        [](Ref& ref) {
            link = ref.keepAlive();
            return 5;
        },
        {.autoDispose = true, .keepAliveMs = 200});
    container->read(cached);
    time.advance(10'000);
    // No one has listened to it since the read; the link alone has held it for far longer than its
    // 200.
    EXPECT_TRUE(container->exists(cached));
    ASSERT_TRUE(link && link->isActive());
    link.reset();
    expectDisposedAfter(cached, 200);

    container->read(cached);
    // Moved out of the static variable so that another build, which assigns to that variable,
    // could not replace the link being checked.
    KeepAliveLink fromOldBuild = std::move(*link);
    container->invalidate(cached);
    EXPECT_FALSE(fromOldBuild.isActive()) << "a rebuild releases the links of the old build";
    link.reset();
}

TEST_F(AutoDisposeTest, DisposingWithoutDelayLastsUntilTheNextBuild) {
    // Points at the ref of the latest build. It must not be used after the provider is disposed
    // until a new build has set it again.
    static Ref* buildRef = nullptr;
    const Provider<int> failing(
        [](Ref& ref) {
            buildRef = &ref;
            return 1;
        },
        {.autoDispose = true, .keepAliveMs = 300});
    // Unused at the call: gone at once.
    container->read(failing);
    buildRef->disposeWithoutDelay();
    EXPECT_FALSE(container->exists(failing));

    // In use at the call: gone as soon as the listener leaves.
    std::optional<ProviderSubscription> screen = container->listen(failing, [] {});
    // With a listener present the call only drops the delay: the provider stays, then goes in the
    // same call that closes the listener, without a timer.
    buildRef->disposeWithoutDelay();
    EXPECT_TRUE(container->exists(failing));
    screen.reset();
    EXPECT_FALSE(container->exists(failing));
    EXPECT_EQ(time.pendingTimers(), 0);

    // A rebuild restores the delay.
    screen = container->listen(failing, [] {});
    buildRef->disposeWithoutDelay();
    // The request belonged to the build that made it, so after this rebuild the full 300 applies
    // again.
    container->invalidate(failing);
    screen.reset();
    expectDisposedAfter(failing, 300);
}

TEST_F(AutoDisposeTest, FamilyMembersAreDisposedOneByOne) {
    const ProviderFamily<QString, int> rowFamily(
        [](Ref&, const int& id) { return QString::number(id); },
        {.autoDispose = true, .keepAliveMs = 100});
    auto one = container->listen(rowFamily(1), [] {});
    std::optional<ProviderSubscription> two = container->listen(rowFamily(2), [] {});
    // Members with different arguments are separate providers with separate countdowns, so row 2
    // goes while row 1 is still listened to.
    two.reset();
    time.advance(100);
    EXPECT_TRUE(container->exists(rowFamily(1)));
    EXPECT_FALSE(container->exists(rowFamily(2)));
}

TEST_F(AutoDisposeTest, ContainerDisposalCancelsPendingTimers) {
    container->read(sessionProvider);
    EXPECT_EQ(time.pendingTimers(), 1);
    container.reset();
    EXPECT_EQ(time.pendingTimers(), 0);
    // Disposing the container runs the provider's dispose callback at once, and just once.
    EXPECT_EQ(journal(), (QStringList{"build session", "dispose session"}));
    // A timer left over from the container would fire during this step, after its owner is gone.
    time.advance(5000);
}

} // namespace
