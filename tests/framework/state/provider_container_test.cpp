/*
 * Checks the container's own duties: creating values on first read, keeping them apart by
 * provider, family key and container, applying overrides, and disposing in a safe order. Builders
 * record their work in global counters and in the journal, which tests reset or clear before the
 * step they measure. Reads create values and dependencies on demand, and later steps invalidate,
 * dispose or destroy the container to see what is rebuilt and what is cleaned up. Failing and
 * circular builds must leave no entry behind.
 */
#include "state_test_support.h"

#include "framework/state/notifier.h"
#include "framework/state/notifier_provider.h"
#include "framework/state/provider.h"
#include "framework/state/provider_disposed_error.h"
#include "framework/state/provider_family.h"

#include <QHash>

#include <stdexcept>

namespace {

// Shared by answerProvider and by a provider local to one test, so tests that use it set it to 0
// first.
int builds = 0;

const Provider<int> answerProvider([](Ref&) {
    ++builds;
    note("build answer");
    return 42;
});

const Provider<QString> greetingProvider(
    [](Ref& ref) { return QStringLiteral("answer %1").arg(ref.watch(answerProvider)); },
    {.name = "greeting"});

// --- disposal order -------------------------------------------------------

Provider<int> logged(const char* name, std::function<int(Ref&)> body) {
    return Provider<int>(
        [name, body](Ref& ref) {
            // Registered before the body runs, so the line is logged even for a build that ends
            // early. The name is kept as a bare pointer and must outlive the provider, as string
            // literals do.
            ref.onDispose([name] { note(QStringLiteral("dispose %1").arg(name)); });
            return body(ref);
        },
        {.name = name});
}

const Provider<int> baseProvider = logged("base", [](Ref&) { return 1; });
// Reading topProvider builds the whole chain through nested watches: base gives 1, middle 2 and
// top 3.
const Provider<int> middleProvider =
    logged("middle", [](Ref& ref) { return ref.watch(baseProvider) + 1; });
const Provider<int> topProvider =
    logged("top", [](Ref& ref) { return ref.watch(middleProvider) + 1; });
const Provider<int> loneProvider = logged("lone", [](Ref&) { return 0; });

class Switch : public Notifier<bool> {
public:
    void turnOn() { setState(true); }

protected:
    bool build(Ref&) override { return false; }
};
const NotifierProvider<Switch> switchProvider({.name = "switch"});
const Provider<int> lateProvider = logged("late", [](Ref&) { return 5; });
// Starts watching lateProvider only after the switch is on: the dependency is
// created after its dependent.
const Provider<int> earlyProvider = logged("early", [](Ref& ref) {
    // While the switch is off, the second watch is not reached and lateProvider does not exist.
    // Turning the switch on makes the next build take the other branch and create it.
    return ref.watch(switchProvider).state() ? ref.watch(lateProvider) : 0;
});

// --- families ---------------------------------------------------------------

struct RoomKey {
    QString company;
    int room = 0;
    bool operator==(const RoomKey&) const = default;
};
// Lives in the same namespace as RoomKey so that argument-dependent lookup finds it. Keys that
// compare equal must hash equal, so a field used here must also take part in operator==.
size_t qHash(const RoomKey& key, size_t seed) {
    return qHashMulti(seed, key.company, key.room);
}

struct StdKey {
    int id = 0;
    bool operator==(const StdKey&) const = default;
};

} // namespace

// A specialization of a std template cannot be declared inside the unnamed namespace, so that
// namespace is closed before it and opened again after it.
template <> struct std::hash<StdKey> {
    size_t operator()(const StdKey& key) const { return std::hash<int>{}(key.id); }
};

namespace {

int familyBuilds = 0;
const ProviderFamily<QString, QString> nameFamily([](Ref&, const QString& slug) {
    // Counts builds over all keys, which lets a test tell a reused member from a rebuilt one.
    ++familyBuilds;
    return slug.toUpper();
});
const ProviderFamily<QString, RoomKey> roomFamily([](Ref&, const RoomKey& key) {
    return QStringLiteral("%1/%2").arg(key.company).arg(key.room);
});
const ProviderFamily<int, StdKey> stdKeyFamily([](Ref&, const StdKey& key) { return key.id * 10; });

class Counter : public Notifier<int> {
public:
    // counterFamily is given no builder, so the key arrives through this constructor.
    explicit Counter(QString slug) : slug_(std::move(slug)) {}
    void increment() { setState(state() + 1); }
    const QString& slug() const { return slug_; }

protected:
    int build(Ref&) override { return 0; }

private:
    QString slug_;
};
const NotifierProviderFamily<Counter, QString> counterFamily;

// --- tests ------------------------------------------------------------------

using ProviderContainerTest = StateTest;

TEST_F(ProviderContainerTest, CreatesOnFirstReadAndThenReusesTheValue) {
    builds = 0;
    EXPECT_FALSE(container->exists(answerProvider));
    EXPECT_EQ(container->read(answerProvider), 42);
    EXPECT_EQ(container->read(answerProvider), 42);
    // A copy stands for the same provider: reading it finds the existing value, and builds stays
    // at 1.
    const Provider<int> copy = answerProvider;
    EXPECT_EQ(container->read(copy), 42);
    EXPECT_EQ(builds, 1);
    EXPECT_TRUE(container->exists(answerProvider));
    // Equal addresses show that both reads return a reference to one stored value, not to equal
    // copies.
    EXPECT_EQ(&container->read(answerProvider), &container->read(copy));
    EXPECT_EQ(container->read(greetingProvider), QStringLiteral("answer 42"));
    // The greeting and the answer it watches make two; the copy adds no entry.
    EXPECT_EQ(container->providerCount(), 2u);
}

TEST_F(ProviderContainerTest, EachContainerHasItsOwnValues) {
    // Shares the fixture's time source, but the values are its own: the same provider and key give
    // two different notifiers.
    ProviderContainer other(&time);
    auto& mine = container->read(counterFamily(QStringLiteral("a")));
    auto& theirs = other.read(counterFamily(QStringLiteral("a")));
    EXPECT_NE(&mine, &theirs);
    mine.increment();
    EXPECT_EQ(mine.state(), 1);
    EXPECT_EQ(theirs.state(), 0);
}

TEST_F(ProviderContainerTest, DisposesInReverseCreationOrderDependentsFirst) {
    container->read(loneProvider);
    container->read(topProvider); // creates base, then middle, then top
    journal().clear();
    container->dispose();
    // loneProvider was created first and so goes last, while the chain is taken down from top to
    // base.
    EXPECT_EQ(journal(),
              (QStringList{"dispose top", "dispose middle", "dispose base", "dispose lone"}));
    EXPECT_TRUE(container->isDisposed());
    EXPECT_EQ(container->providerCount(), 0u);
}

TEST_F(ProviderContainerTest, DependencyCreatedAfterItsDependentIsStillDisposedAfterIt) {
    EXPECT_EQ(container->read(earlyProvider), 0);
    container->read(loneProvider);
    container->read(switchProvider).turnOn();
    EXPECT_EQ(container->read(earlyProvider), 5); // lateProvider is the newest value now
    // The rebuild of earlyProvider has already logged the disposal of its first build, so the
    // journal is cleared to leave only the teardown.
    journal().clear();
    container.reset();
    // Plain reverse creation order would dispose late, then lone, then early. Early watches late
    // and must therefore go first, so that late is still there when early's callback runs. The
    // switch logs nothing.
    EXPECT_EQ(journal(), (QStringList{"dispose early", "dispose late", "dispose lone"}));
}

TEST_F(ProviderContainerTest, FamilyMembersAreKeyedByValue) {
    familyBuilds = 0;
    EXPECT_EQ(container->read(nameFamily(QStringLiteral("abc"))), QStringLiteral("ABC"));
    EXPECT_EQ(container->read(nameFamily(QStringLiteral("abc"))), QStringLiteral("ABC"));
    EXPECT_EQ(container->read(nameFamily(QStringLiteral("xyz"))), QStringLiteral("XYZ"));
    // Three reads but two keys: the second "abc" reuses the first.
    EXPECT_EQ(familyBuilds, 2);
    EXPECT_TRUE(container->exists(nameFamily(QStringLiteral("abc"))));
    EXPECT_FALSE(container->exists(nameFamily(QStringLiteral("nope"))));

    EXPECT_EQ(container->read(roomFamily({QStringLiteral("acme"), 3})), QStringLiteral("acme/3"));
    EXPECT_EQ(container->read(roomFamily({QStringLiteral("acme"), 4})), QStringLiteral("acme/4"));
    // Two separate temporary keys lead to one stored value, so members are found by comparing the
    // key's fields and not its address.
    EXPECT_EQ(&container->read(roomFamily({QStringLiteral("acme"), 3})),
              &container->read(roomFamily({QStringLiteral("acme"), 3})));
    EXPECT_EQ(container->read(stdKeyFamily({7})), 70);
    EXPECT_EQ(container->read(stdKeyFamily({8})), 80);
}

TEST_F(ProviderContainerTest, FamilyMembersKeepSeparateState) {
    Counter& a = container->read(counterFamily(QStringLiteral("a")));
    Counter& b = container->read(counterFamily(QStringLiteral("b")));
    EXPECT_EQ(a.slug(), QStringLiteral("a"));
    EXPECT_EQ(b.slug(), QStringLiteral("b"));
    int heardOnB = 0;
    auto sub = container->listen(counterFamily(QStringLiteral("b")), [&] { ++heardOnB; });
    a.increment();
    a.increment();
    EXPECT_EQ(container->read(counterFamily(QStringLiteral("a"))).state(), 2);
    EXPECT_EQ(container->read(counterFamily(QStringLiteral("b"))).state(), 0);
    EXPECT_EQ(heardOnB, 0);
    // Invalidating one member takes its state from 2 back to the built 0.
    container->invalidate(counterFamily(QStringLiteral("a")));
    EXPECT_EQ(container->read(counterFamily(QStringLiteral("a"))).state(), 0);
}

TEST_F(ProviderContainerTest, InvalidatingAFamilyRebuildsEveryMember) {
    familyBuilds = 0;
    container->read(nameFamily(QStringLiteral("a")));
    container->read(nameFamily(QStringLiteral("b")));
    // This increment is a marker in another family: the final state of 1 shows that invalidating
    // nameFamily did not touch it.
    container->read(counterFamily(QStringLiteral("a"))).increment();
    container->invalidate(nameFamily);
    container->read(nameFamily(QStringLiteral("a")));
    container->read(nameFamily(QStringLiteral("b")));
    // Two keys built twice each, as the family was invalidated as a whole.
    EXPECT_EQ(familyBuilds, 4);
    EXPECT_EQ(container->read(counterFamily(QStringLiteral("a"))).state(), 1);
}

TEST_F(ProviderContainerTest, OverridesReplaceBuildersAndDependentsSeeThem) {
    // Replaces only the built state. The inherited constructor still takes the key, so slug()
    // works as in Counter.
    class FakeCounter : public Counter {
    public:
        using Counter::Counter;

    protected:
        int build(Ref&) override { return 100; }
    };
    recreate({
        answerProvider.overrideWithValue(7),
        nameFamily.overrideWith(
            [](Ref&, const QString& slug) { return slug + QStringLiteral("!"); }),
        nameFamily(QStringLiteral("special")).overrideWithValue(QStringLiteral("one key")),
        counterFamily.overrideWith(
            [](const QString& slug) { return std::make_unique<FakeCounter>(slug); }),
    });
    EXPECT_EQ(container->read(answerProvider), 7);
    EXPECT_EQ(container->read(greetingProvider), QStringLiteral("answer 7"));
    EXPECT_EQ(container->read(nameFamily(QStringLiteral("x"))), QStringLiteral("x!"));
    // The override for this one key wins over the one for its family, which would have given
    // "special!".
    EXPECT_EQ(container->read(nameFamily(QStringLiteral("special"))), QStringLiteral("one key"));
    Counter& counter = container->read(counterFamily(QStringLiteral("c")));
    EXPECT_EQ(counter.state(), 100);
    EXPECT_EQ(counter.slug(), QStringLiteral("c"));

    ProviderContainer plain(&time);
    EXPECT_EQ(plain.read(answerProvider), 42) << "overrides belong to one container";
}

TEST_F(ProviderContainerTest, OverrideWithABuilderThatWatches) {
    recreate({answerProvider.overrideWith(
        [](Ref& ref) { return ref.watch(counterFamily(QStringLiteral("n"))).state() * 10; })});
    // The value passes from the counter through the overridden answer to the greeting: 0 * 10 at
    // first, then 1 * 10 after the increment. The override's watch must be tracked like that of an
    // ordinary builder.
    EXPECT_EQ(container->read(greetingProvider), QStringLiteral("answer 0"));
    container->read(counterFamily(QStringLiteral("n"))).increment();
    EXPECT_EQ(container->read(greetingProvider), QStringLiteral("answer 10"));
}

TEST_F(ProviderContainerTest, InvalidateRunsOnDisposeNowAndRebuildsOnNextRead) {
    builds = 0;
    // Takes builds to 1, so the first build of counted returns 2.
    container->read(answerProvider);
    const Provider<int> counted = logged("counted", [](Ref&) { return ++builds; });
    EXPECT_EQ(container->read(counted), 2);
    journal().clear();
    container->invalidate(counted);
    EXPECT_EQ(journal(), QStringList{"dispose counted"});
    EXPECT_EQ(builds, 2) << "nothing listens: no rebuild yet";
    EXPECT_EQ(container->read(counted), 3);
    // Refresh rebuilds and returns the new value in one call, hence 4 after the 3 above.
    EXPECT_EQ(container->refresh(counted), 4);
    container->invalidate(nameFamily(QStringLiteral("never read"))); // nothing to do
}

TEST_F(ProviderContainerTest, BuilderExceptionReachesTheReaderAndTheNextReadRetries) {
    static int attempts = 0;
    attempts = 0;
    const Provider<int> flaky([](Ref& ref) {
        // Registered before the throw, so the failed build must still run it.
        ref.onDispose([] { note("dispose flaky"); });
        if (++attempts == 1) {
            throw std::runtime_error("not yet");
        }
        return attempts;
    });
    EXPECT_THROW(container->read(flaky), std::runtime_error);
    // The failed build leaves no entry, so the next read starts afresh and returns 2, the number
    // of the second attempt.
    EXPECT_FALSE(container->exists(flaky));
    EXPECT_EQ(journal(), QStringList{"dispose flaky"});
    EXPECT_EQ(container->read(flaky), 2);
}

TEST_F(ProviderContainerTest, CircularDependencyIsReported) {
    // The two providers refer to each other, so one link has to be a pointer that is filled in
    // once both exist. It must be set before the first read, which follows it.
    static const Provider<int>* second = nullptr;
    const Provider<int> first([](Ref& ref) { return ref.watch(*second) + 1; });
    const Provider<int> secondProvider([&first](Ref& ref) { return ref.watch(first) + 1; });
    second = &secondProvider;
    EXPECT_THROW(container->read(first), std::logic_error);
    EXPECT_FALSE(container->exists(first));
    EXPECT_FALSE(container->exists(secondProvider));
    // Both builds were under way when the cycle was found, and neither may leave an entry.
    EXPECT_EQ(container->providerCount(), 0u);
}

TEST_F(ProviderContainerTest, DisposedContainerRefusesReadsAndHandlesOutliveIt) {
    auto sub = container->listen(answerProvider, [] {});
    EXPECT_TRUE(sub.isActive());
    // Ends the subscription while the container object still exists, so the read below can be
    // refused with an exception. The handle then also outlives the object itself.
    container->dispose();
    EXPECT_FALSE(sub.isActive());
    EXPECT_THROW(container->read(answerProvider), ProviderDisposedError);
    container.reset();
    sub.close(); // the container is gone: nothing happens
}

} // namespace
