#include "state_test_support.h"

#include "framework/async/coro.h"
#include "framework/state/async_notifier_provider.h"
#include "framework/state/lifetime_guard.h"
#include "framework/state/notifier.h"
#include "framework/state/notifier_provider.h"

#include <optional>

namespace {

TEST(LifetimeGuardTest, TokensFollowTheirGuard) {
    EXPECT_FALSE(LifetimeToken{}.alive()) << "a default token stands for no owner";

    std::optional<LifetimeGuard> guard(std::in_place);
    const LifetimeToken first = guard->token();
    const LifetimeToken copy = first;
    EXPECT_TRUE(first && copy);

    // renew(): the tokens handed out so far end, later ones are alive.
    guard->renew();
    const LifetimeToken second = guard->token();
    EXPECT_FALSE(first || copy);
    EXPECT_TRUE(second);

    // end(): every token ends at once, before the owner goes.
    guard->end();
    EXPECT_FALSE(second);
    EXPECT_FALSE(guard->token());

    std::optional<LifetimeGuard> other(std::in_place);
    const LifetimeToken kept = other->token();
    other.reset();
    EXPECT_FALSE(kept) << "the token outlives its guard and reads false";
}

// A notifier whose reload waits on a timer and writes its state only while it is owned.
class Reloading : public Notifier<int> {
public:
    QCoro::Task<void> reload(int next) {
        const LifetimeToken alive = guard();
        TimeSource& time = ref().timeSource();
        co_await delay(time, 100);
        if (!alive) {
            note(QStringLiteral("reload %1 ended: owner gone").arg(next));
            co_return;
        }
        setState(next);
        note(QStringLiteral("reload %1 applied").arg(next));
    }

protected:
    int build(Ref&) override { return 0; }
};
const NotifierProvider<Reloading> reloadingProvider({.name = "reloading"});

// Its destructor runs while members of the notifier are still there: the guard must
// already read false then, or a callback fired by a member's destructor would resume into
// half-destroyed state.
struct WitnessOnDestruction {
    std::function<bool()> alive;
    ~WitnessOnDestruction() {
        if (alive) {
            note(alive() ? QStringLiteral("member sees owner alive")
                         : QStringLiteral("member sees owner gone"));
        }
    }
};

class Witnessed : public Notifier<int> {
public:
    Witnessed() {
        witness_.alive = [token = guard()] { return token.alive(); };
    }

protected:
    int build(Ref&) override { return 0; }

private:
    WitnessOnDestruction witness_;
};
const NotifierProvider<Witnessed> witnessedProvider({.name = "witnessed"});

class SlowAsync : public AsyncNotifier<int> {
public:
    QCoro::Task<void> refresh() {
        const LifetimeToken alive = guard();
        TimeSource& time = ref().timeSource();
        co_await delay(time, 50);
        note(alive ? QStringLiteral("refresh applied") : QStringLiteral("refresh dropped"));
    }

protected:
    QCoro::Task<int> build(Ref& ref) override {
        co_await delay(ref.timeSource(), 200);
        co_return 1;
    }
};
const AsyncNotifierProvider<SlowAsync> slowAsyncProvider({.name = "slowAsync"});

class LifetimeGuardStateTest : public StateTest {};

TEST_F(LifetimeGuardStateTest, ANotifierDestroyedWhileItsCoroutineWaitsIsNotTouched) {
    {
        QCoro::Task<void> kept = container->read(reloadingProvider).reload(1);
        time.advance(100);
        EXPECT_EQ(container->read(reloadingProvider).state(), 1);
    }
    {
        QCoro::Task<void> orphaned = container->read(reloadingProvider).reload(2);
        recreate(); // the container and its notifier go while the timer runs
        time.advance(100);
    }
    EXPECT_EQ(journal(), QStringList({QStringLiteral("reload 1 applied"),
                                      QStringLiteral("reload 2 ended: owner gone")}));
    EXPECT_EQ(container->read(reloadingProvider).state(), 0) << "a new owner is a new notifier";
}

TEST_F(LifetimeGuardStateTest, TheGuardEndsBeforeTheNotifiersMembersGo) {
    container->read(witnessedProvider);
    container->invalidate(witnessedProvider); // a rebuild keeps the notifier
    container->read(witnessedProvider);
    EXPECT_TRUE(journal().isEmpty());
    recreate();
    EXPECT_EQ(journal(), QStringList({QStringLiteral("member sees owner gone")}));
}

TEST_F(LifetimeGuardStateTest, AnAsyncNotifierKeptForItsBuildStillReadsAsGone) {
    // Its build outlives the container (the element holds the notifier until the build ends),
    // yet the guard reads false from the disposal on.
    container->read(slowAsyncProvider);
    time.advance(200);
    QCoro::Task<void> refreshing = container->read(slowAsyncProvider).refresh();
    container->invalidate(slowAsyncProvider); // rebuilds: the same notifier, still owned
    time.advance(50);
    QCoro::Task<void> orphaned = container->read(slowAsyncProvider).refresh();
    recreate();
    time.advance(250);
    EXPECT_EQ(journal(),
              QStringList({QStringLiteral("refresh applied"), QStringLiteral("refresh dropped")}));
}

} // namespace
