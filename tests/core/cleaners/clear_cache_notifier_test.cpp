/*
 * Tests the notifier behind the clear-cache action, from the cleaner run through the screen resets
 * to the refresh signals and its own busy flag. Each test prepares stores, passes them to build(),
 * starts clear() and then inspects world.ran, the recorded invalidations and the signal counters.
 * Where a clearing has to be caught halfway, the file cache operation waits on virtual time that
 * the test moves forward by hand.
 */
#include "cleaner_test_support.h"

#include "core/cleaners/cache_refresh_signals.h"
#include "core/cleaners/clear_cache_invalidations.h"
#include "core/cleaners/clear_cache_notifier.h"

#include "framework/async/virtual_time_source.h"
#include "framework/state/provider_container.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

class ClearCacheTest : public ::testing::Test {
protected:
    // Called by each test rather than by the constructor, because a test may first swap an
    // operation in its stores. The invalidation callbacks only record their label, so the order of
    // the screen resets can be compared.
    void build(LocalDataStores stores) {
        ClearCacheInvalidations invalidations;
        const auto noting = [this](const char* what) {
            return [this, what](Ref&) { invalidated.append(what); };
        };
        invalidations.cachedFiles = noting("cached_files");
        invalidations.savedAttachmentPaths = noting("saved_attachment_paths");
        invalidations.noteList = noting("note_list");
        invalidations.collectionList = noting("collection_list");
        invalidations.collectionDetails = noting("collection_details");
        invalidations.coreMemoryList = noting("core_memory_list");
        invalidations.pendingCoreMemoryList = noting("pending_core_memory_list");
        invalidations.meetingMinuteList = noting("meeting_minute_list");
        container = std::make_unique<ProviderContainer>(
            std::vector<ProviderOverride>{
                localDataStoresProvider.overrideWithValue(std::move(stores)),
                clearCacheInvalidationsProvider.overrideWithValue(invalidations)},
            &time);
    }

    int signal(const NotifierProvider<SignalCounterNotifier>& provider) {
        return container->read(provider).state();
    }
    ClearCacheNotifier& notifier() { return container->read(clearCacheControllerProvider); }

    CleanerWorld world;
    VirtualTimeSource time;
    QStringList invalidated;
    std::unique_ptr<ProviderContainer> container;
};

} // namespace

TEST_F(ClearCacheTest, ClearsOnlyTheServerCachesThenResetsTheScreensAndRaisesEachSignalOnce) {
    build(world.stores());
    world.store("user");
    world.store("company_id");
    world.store("note_draft_1");
    // Taken before the run, so the later comparison covers session and draft keys alike.
    const QStringList before = world.keys();

    runTask(notifier().clear());

    EXPECT_EQ(world.ran, CleanerWorld::serverCacheOperations());
    EXPECT_EQ(invalidated, (QStringList{"cached_files", "saved_attachment_paths", "note_list",
                                        "collection_list", "collection_details", "core_memory_list",
                                        "pending_core_memory_list", "meeting_minute_list"}));
    EXPECT_EQ(signal(conversationListRefreshSignalProvider), 1);
    EXPECT_EQ(signal(cacheClearedSignalProvider), 1);
    EXPECT_FALSE(notifier().state());
    // Session, drafts, the token and unsent work stay.
    EXPECT_EQ(world.keys(), before);
    EXPECT_EQ(runTask(world.tokens->readToken()), QStringLiteral("bearer-secret"));
}

// The first call is suspended in the file cache delay when the second arrives. The second must
// finish at once, without an error and without running a cleaner or raising a signal.
TEST_F(ClearCacheTest, ASecondCallWhileClearingIsIgnored) {
    LocalDataStores stores = world.stores();
    // The file cache takes a while.
    stores.fileCacheClear = [this]() -> QCoro::Task<Result<>> {
        world.ran.append("file_cache");
        QCoro::Task<void> waiting = delay(time, 1000);
        co_await waiting;
        co_return Success<>{};
    };
    build(std::move(stores));
    std::vector<bool> states;
    // The subscription records state changes: exactly true, then false. An extra pair would mean
    // that the second call had toggled the flag as well.
    auto watch = container->listen(clearCacheControllerProvider,
                                   [&states](const bool& clearing) { states.push_back(clearing); });

    TaskResult<void> first(notifier().clear());
    TaskResult<void> second(notifier().clear());
    EXPECT_TRUE(second.isDone());
    EXPECT_TRUE(notifier().state());
    time.advance(1000);

    // Advancing the clock makes the delay due, but the rest may need the event loop to resume,
    // hence the wait. The 5000 is a real-time limit, unlike the virtual 1000.
    ASSERT_TRUE(QTest::qWaitFor([&] { return first.isDone(); }, 5000));
    EXPECT_EQ(world.ran, CleanerWorld::serverCacheOperations());
    EXPECT_EQ(signal(cacheClearedSignalProvider), 1);
    EXPECT_EQ(states, (std::vector<bool>{true, false}));
}

// Unlike runCleanersInOrder in the logout tests, this run ends at the first exception. Nothing
// here waits, so the task is already finished when clear() hands it back.
TEST_F(ClearCacheTest, AFailingCleanerStopsTheRunResetsTheStateAndReachesTheCaller) {
    LocalDataStores stores = world.stores();
    stores.noteCacheClear = world.throwing("notes");
    build(std::move(stores));

    TaskResult<void> run(notifier().clear());

    ASSERT_TRUE(run.isDone());
    EXPECT_TRUE(run.hasFailed());
    // The failing operation records itself before throwing, so notes is last and members, which
    // would follow, is absent.
    EXPECT_EQ(world.ran.last(), "notes");
    EXPECT_FALSE(world.ran.contains("members"));
    EXPECT_TRUE(invalidated.isEmpty());
    EXPECT_EQ(signal(cacheClearedSignalProvider), 0);
    EXPECT_FALSE(notifier().state());
}

TEST_F(ClearCacheTest, ASessionResetDuringAClearingEndsItQuietly) {
    LocalDataStores stores = world.stores();
    stores.fileCacheClear = [this]() -> QCoro::Task<Result<>> {
        QCoro::Task<void> waiting = delay(time, 1000);
        co_await waiting;
        co_return Success<>{};
    };
    build(std::move(stores));

    TaskResult<void> run(notifier().clear());
    // Destroys the notifier while its task is suspended. The clock and the world belong to the
    // fixture and stay alive, so the delay can still fire into the abandoned run.
    container.reset();
    time.advance(1000);

    ASSERT_TRUE(QTest::qWaitFor([&] { return run.isDone(); }, 5000));
    EXPECT_FALSE(run.hasFailed());
    // The messages operation comes right after the file cache, so its absence shows that the
    // resumed run did not go on to the next cleaner.
    EXPECT_FALSE(world.ran.contains("messages"));
}
