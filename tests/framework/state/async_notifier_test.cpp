/*
 * Follows AsyncNotifier through loading, data and error while its build coroutine waits on a clock
 * that the tests move by hand. The builds watch versionProvider, so setting a version starts a new
 * build and the old value stays visible meanwhile. Listeners write the states they hear into a
 * list, and the builds write to the journal, so both the order of states and the fate of abandoned
 * builds can be checked. The last test covers AsyncValue by itself, without a container.
 */
#include "state_test_support.h"

#include "framework/async/coro.h"
#include "framework/state/async_notifier_provider.h"
#include "framework/state/notifier.h"
#include "framework/state/provider_disposed_error.h"

#include <stdexcept>

namespace {

struct Profile {
    QString name;
    bool operator==(const Profile&) const = default;
};

class Version : public Notifier<int> {
public:
    void set(int v) { setState(v); }

protected:
    int build(Ref&) override { return 0; }
};
const NotifierProvider<Version> versionProvider({.name = "version"});

// Counts living ProfileNotifier and BoundLoader objects alike. These globals are shared by the
// tests, so the fixture's constructor resets them before each one.
int liveProfiles = 0;
bool failNextLoad = false;
std::int64_t loadDelayMs = 100;

class ProfileNotifier : public AsyncNotifier<Profile> {
public:
    ProfileNotifier() { ++liveProfiles; }
    ~ProfileNotifier() override { --liveProfiles; }

    void rename(const QString& name) { setData(Profile{name}); }

protected:
    QCoro::Task<Profile> build(Ref& ref) override {
        const int version = ref.watch(versionProvider).state();
        // Both settings are copied before the first suspension, so a test that changes them during
        // the wait affects later builds only.
        const std::int64_t wait = loadDelayMs;
        const bool fail = failNextLoad;
        note(QStringLiteral("load v%1").arg(version));
        co_await delay(ref.timeSource(), wait);
        try {
            // Read only for its check: once the provider is disposed, using the ref throws. The
            // error is noted and passed on, which ends the build without a result.
            ref.read(versionProvider);
        } catch (const ProviderDisposedError&) {
            note(QStringLiteral("v%1 outlived its provider").arg(version));
            throw;
        }
        if (fail) {
            throw std::runtime_error("offline");
        }
        co_return Profile{QStringLiteral("v%1").arg(version)};
    }
};
const AsyncNotifierProvider<ProfileNotifier> profileProvider({.name = "profile"});

// Waits on a timer bound to the build's lifetime.
class BoundLoader : public AsyncNotifier<int> {
public:
    BoundLoader() { ++liveProfiles; }
    ~BoundLoader() override { --liveProfiles; }

protected:
    QCoro::Task<int> build(Ref& ref) override {
        // With the lifetime given, the wait ends together with the provider and its timer is
        // removed, unlike the plain delay in ProfileNotifier.
        co_await delay(ref.timeSource(), 100, ref.lifetime());
        co_return 1;
    }
};
const AsyncNotifierProvider<BoundLoader> boundProvider;

class Instant : public AsyncNotifier<int> {
protected:
    // There is no co_await, so the task is already finished when build returns.
    QCoro::Task<int> build(Ref& ref) override { co_return ref.watch(versionProvider).state() + 1; }
};
const AsyncNotifierProvider<Instant> instantProvider;

// The name after the phase is the kept value, or a dash when there has been none: "loading v0" is
// a reload over v0, and "error offline -" is a first load that failed.
QString describe(const AsyncValue<Profile>& value) {
    const QString previous = value.hasValue() ? value.value().name : QStringLiteral("-");
    return value.when([](const Profile& p) { return QStringLiteral("data %1").arg(p.name); },
                      [&] { return QStringLiteral("loading %1").arg(previous); },
                      [&](const AsyncError& e) {
                          // Both arguments go into one arg() call, so a percent sign followed by a
                          // digit in the message is not taken for a placeholder.
                          return QStringLiteral("error %1 %2").arg(e.message, previous);
                      });
}

class AsyncNotifierTest : public StateTest {
protected:
    AsyncNotifierTest() {
        liveProfiles = 0;
        failNextLoad = false;
        loadDelayMs = 100;
    }
    void listenProfile() {
        // The subscription is a member because letting it go ends the listening. As a member of
        // the derived class it is destroyed before the base fixture's members.
        subscription = container->listen(
            profileProvider, [this](const AsyncValue<Profile>& v) { heard << describe(v); });
    }
    QString current() { return describe(container->read(profileProvider).state()); }

    QStringList heard;
    ProviderSubscription subscription;
};

TEST_F(AsyncNotifierTest, GoesFromLoadingToData) {
    listenProfile();
    EXPECT_EQ(current(), QStringLiteral("loading -"));
    time.advance(99);
    EXPECT_EQ(current(), QStringLiteral("loading -"));
    time.advance(1);
    EXPECT_EQ(current(), QStringLiteral("data v0"));
    // The opening "loading -" is missing from the list: a listener hears changes, not the state
    // found when it subscribes.
    EXPECT_EQ(heard, QStringList{"data v0"});
}

TEST_F(AsyncNotifierTest, ThrowingBuildEndsInAnErrorWithTheException) {
    failNextLoad = true;
    listenProfile();
    time.advance(100);
    const AsyncValue<Profile>& state = container->read(profileProvider).state();
    ASSERT_TRUE(state.hasError());
    EXPECT_FALSE(state.hasValue());
    EXPECT_EQ(state.error().message, QStringLiteral("offline"));
    // The original exception is kept beside the message, so its type can still be told by
    // rethrowing it.
    EXPECT_THROW(std::rethrow_exception(state.error().exception), std::runtime_error);
    EXPECT_EQ(heard, QStringList{"error offline -"});
}

TEST_F(AsyncNotifierTest, RebuildKeepsThePreviousValueWhileLoadingAndAfterAnError) {
    listenProfile();
    time.advance(100);
    container->read(versionProvider).set(1);
    EXPECT_EQ(current(), QStringLiteral("loading v0"));
    time.advance(100);
    // Set before the version changes, because the build that the change causes copies the flag at
    // its start.
    failNextLoad = true;
    container->read(versionProvider).set(2);
    time.advance(100);
    EXPECT_EQ(heard,
              (QStringList{"data v0", "loading v0", "data v1", "loading v1", "error offline v1"}));
}

TEST_F(AsyncNotifierTest, ResultOfASupersededBuildIsDropped) {
    listenProfile();
    time.advance(100);
    heard.clear();
    container->read(versionProvider).set(1); // this load ends at 200
    time.advance(50);
    loadDelayMs = 100;
    container->read(versionProvider).set(2); // this one at 250
    // The clock is now at 200, when the load for version 1 runs out. Its result must not show, so
    // the state is still loading over v0; only the load begun at 150 delivers, at 250.
    time.advance(50);
    EXPECT_EQ(current(), QStringLiteral("loading v0"));
    time.advance(50);
    // "loading v0" is heard once although two builds began: the second build found the state
    // already loading over v0, so nothing changed.
    EXPECT_EQ(heard, (QStringList{"loading v0", "data v2"}));
}

TEST_F(AsyncNotifierTest, BuildThatNeverSuspendsGivesDataAtOnce) {
    std::vector<int> heardValues;
    auto sub = container->listen(instantProvider, [&](const AsyncValue<int>& v) {
        // A state without a value would be recorded as -1, so a passing loading state could not go
        // unnoticed.
        heardValues.push_back(v.hasValue() ? v.value() : -1);
    });
    EXPECT_EQ(container->read(instantProvider).state().value(), 1);
    EXPECT_FALSE(container->read(instantProvider).state().isLoading());
    container->read(versionProvider).set(4);
    // Version 4 plus 1.
    EXPECT_EQ(container->read(instantProvider).state().value(), 5);
    EXPECT_EQ(heardValues, std::vector<int>{5}) << "no loading state in between";
}

TEST_F(AsyncNotifierTest, BuildOutlivingItsProviderEndsQuietly) {
    container->read(profileProvider);
    EXPECT_EQ(liveProfiles, 1);
    container.reset();
    // The suspended coroutine still uses its notifier, so the object must survive the container
    // until the timer fires and the build ends.
    EXPECT_EQ(liveProfiles, 1) << "kept for the running build";
    time.advance(100);
    EXPECT_EQ(liveProfiles, 0);
    EXPECT_EQ(journal(), (QStringList{"load v0", "v0 outlived its provider"}));
}

TEST_F(AsyncNotifierTest, BuildWaitingOnTheLifetimeStopsAtDisposal) {
    container->read(boundProvider);
    container.reset();
    EXPECT_EQ(liveProfiles, 0);
    // Nothing is left to wait for, so neither the notifier nor a timer remains, and the clock need
    // not move.
    EXPECT_EQ(time.pendingTimers(), 0);
}

TEST_F(AsyncNotifierTest, MethodsSetStateDirectly) {
    listenProfile();
    time.advance(100);
    container->read(profileProvider).rename(QStringLiteral("Ann"));
    EXPECT_EQ(heard, (QStringList{"data v0", "data Ann"}));
}

TEST(AsyncValueTest, PhasesAndPreviousValues) {
    const auto loading = AsyncValue<int>::loading();
    EXPECT_TRUE(loading.isLoading());
    EXPECT_FALSE(loading.hasValue());
    EXPECT_FALSE(loading.hasError());
    EXPECT_EQ(loading.valueOrNull(), nullptr);

    const auto data = AsyncValue<int>::data(3);
    EXPECT_FALSE(data.isLoading());
    EXPECT_EQ(data.value(), 3);

    // toLoading and toError change the phase but carry the last value along, so 3 is still there
    // after both steps.
    const auto reloading = data.toLoading();
    EXPECT_TRUE(reloading.isLoading());
    EXPECT_EQ(reloading.value(), 3);
    const auto failed = reloading.toError(QStringLiteral("x"));
    EXPECT_TRUE(failed.hasError());
    EXPECT_EQ(failed.value(), 3);
    EXPECT_EQ(failed.error().message, QStringLiteral("x"));

    EXPECT_EQ(data, AsyncValue<int>::data(3));
    // The same value in another phase is a different state; otherwise a listener would miss the
    // start of a reload.
    EXPECT_NE(data, reloading);
    EXPECT_NE(AsyncValue<int>::error(QStringLiteral("a")),
              AsyncValue<int>::error(QStringLiteral("b")));
    // This 3 comes from the error callback and not from the kept value: the phase alone picks the
    // branch.
    EXPECT_EQ(
        failed.when([](int) { return 1; }, [] { return 2; }, [](const AsyncError&) { return 3; }),
        3);
}

} // namespace
