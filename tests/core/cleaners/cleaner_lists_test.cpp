/*
 * Checks which cleaners the list providers yield, in what order, and what running them does to
 * preferences, token, feature stores and database. The fixture puts recording stores behind
 * localDataStoresProvider, so a test reads a list through the container, runs it, then compares
 * the operations in world.ran, the keys left and the captured log. One test swaps in a container
 * without that override and works on the app's own database. The last test runs single cleaners
 * whose dependencies fail and expects a log line instead of an exception.
 */
#include "cleaner_test_support.h"
#include "dev_log_capture.h"
#include "test_dirs.h"

#include "base_repositories/local_persistence/app_database.h"
#include "core/cleaners/cleaner_providers.h"
#include "core/cleaners/database_vacuum_cleaner.h"
#include "core/cleaners/file_cache_cleaner.h"
#include "core/cleaners/shared_prefs_cleaner.h"
#include "core/cleaners/socket_cleaner.h"
#include "core/socket/reverb_providers.h"
#include "core/socket/reverb_service.h"
#include "shared/env.h"

#include "framework/async/virtual_time_source.h"
#include "framework/state/provider_container.h"

#include <SQLiteCpp/Database.h>
#include <gtest/gtest.h>

namespace {

// These are the names the cleaners report, not the labels the fake stores record: the 12 cleaners
// here go with 15 entries in serverCacheOperations(), because message_cache stands where messages,
// conversations, mentionable_users and pinned_messages are recorded.
const QStringList kServerCaches{"background_message_sync_queue",
                                "file_cache",
                                "message_cache",
                                "llm_cache",
                                "collection_cache",
                                "core_memory_cache",
                                "note_cache",
                                "meeting_minute_cache",
                                "member_cache",
                                "mentionable_keywords_cache",
                                "downloaded_attachments",
                                "attachment_download_queue"};
const QStringList kLocalWork{"pending_messages", "transcript_drafts", "audio_waveforms",
                             "shared_preferences_drafts"};

QStringList namesOf(const LocalDataCleanerList& list) {
    QStringList names;
    for (const auto& cleaner : list) {
        names.append(cleaner->name());
    }
    return names;
}

// A container whose socket service is real (never connected) and whose stores are the
// world's.
class CleanerListsTest : public ::testing::Test {
protected:
    // The settings go in before the container exists, so that a socket service read from it later
    // finds them. The container also gets the address of the time member, which therefore has to
    // outlive it.
    CleanerListsTest() {
        // Enough settings for a real socket service (never connected).
        Env::setOverrideForTesting(QStringLiteral("DEFAULT_URL"),
                                   QStringLiteral("http://127.0.0.1:9"));
        Env::setOverrideForTesting(QStringLiteral("X_API_KEY"), QStringLiteral("test-api-key"));
        container = std::make_unique<ProviderContainer>(
            std::vector<ProviderOverride>{
                localDataStoresProvider.overrideWithValue(world.stores())},
            &time);
    }
    // The container goes first, so that whatever it owns is torn down while the setting overrides
    // still apply. Clearing them afterwards keeps them out of the next test in the same process.
    ~CleanerListsTest() override {
        container.reset();
        Env::clearOverridesForTesting();
    }

    // Seeds 11 keys: 3 for the session (user, company_id, companies), 2 composer drafts, and 6
    // that logout must keep. The counts in the expected log lines depend on this split.
    void signIn() {
        world.store("user", "encrypted-record");
        world.store("company_id", "7");
        world.store("companies", "[]");
        world.store("device_id", "dev-1");
        world.store("app_language", "my");
        world.store("stt_language", "en");
        world.store("is_first_time", "false");
        world.store("is_dark_mode", "true");
        world.store("last_session_user_id", "42");
        world.store("note_draft_12", "half a note");
        world.store("meeting_key_note_draft_3", "points");
    }

    void run(const Provider<LocalDataCleanerList>& list) {
        runTask(runCleanersInOrder(container->read(list), QStringLiteral("Runner")));
    }

    // Declaration order matters: members are destroyed in reverse, so the container goes before
    // the clock it points to and before the world that its store operations capture.
    CleanerWorld world;
    VirtualTimeSource time;
    std::unique_ptr<ProviderContainer> container;
};

} // namespace

// Adding up the pieces, the full logout list has 1 + 12 + 1 + 4 + 2 = 20 cleaners and the forced
// one 1 + 12 + 2 = 15. The vacuum comes after the cleaners that delete rows, since VACUUM can only
// reclaim pages that are already free.
TEST_F(CleanerListsTest, EachListHoldsExactlyItsCleanersInOrder) {
    const struct {
        const Provider<LocalDataCleanerList>* list;
        QStringList names;
    } cases[] = {
        {&serverCacheCleanersProvider, kServerCaches},
        {&localWorkCleanersProvider, kLocalWork},
        {&localDataCleanersProvider, QStringList{"socket"} + kServerCaches +
                                         QStringList{"live_recording_halt"} + kLocalWork +
                                         QStringList{"database_vacuum", "shared_preferences"}},
        {&forcedLogoutCleanersProvider, QStringList{"socket"} + kServerCaches +
                                            QStringList{"database_vacuum", "shared_preferences"}},
        {&cacheCleanersProvider, kServerCaches},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(namesOf(container->read(*c.list)), c.names) << c.list->name();
    }
    // The cache list is the server-cache list itself, and the logout lists share its cleaners.
    EXPECT_EQ(container->read(cacheCleanersProvider), container->read(serverCacheCleanersProvider));
    // Index 1 lines up with index 0 because the socket cleaner leads the logout list.
    EXPECT_EQ(container->read(localDataCleanersProvider)[1],
              container->read(serverCacheCleanersProvider)[0]);
    // The same list object until a store is replaced.
    const LocalDataCleanerList first = container->read(forcedLogoutCleanersProvider);
    EXPECT_EQ(container->read(forcedLogoutCleanersProvider), first);
    // Invalidating the stores, not the list, shows that the list depends on them and is rebuilt
    // with new cleaners on its next read.
    container->invalidate(localDataStoresProvider);
    EXPECT_NE(container->read(forcedLogoutCleanersProvider), first);
}

// Of the 11 seeded keys, 2 drafts and 3 session keys go, which leaves the 6 compared below.
// world.ran should hold 15 cache operations plus 5 more; the socket and preference cleaners do not
// write to it.
TEST_F(CleanerListsTest, LogoutEmptiesEveryStoreInOrderAndLeavesOnlyTheKeepSetAndNoToken) {
    signIn();
    // Holding the service from before the run keeps it alive, so its disposed state can still be
    // asked for afterwards.
    const std::shared_ptr<ReverbService> socket = container->read(reverbServiceProvider);
    DevLogCapture log;

    run(localDataCleanersProvider);

    const QStringList expected =
        CleanerWorld::serverCacheOperations() +
        QStringList{"halt_live_recording", "outbox", "transcript_drafts", "waveforms", "VACUUM;"};
    EXPECT_EQ(world.ran, expected);
    EXPECT_TRUE(socket->isDisposed());
    EXPECT_EQ(world.keys(), (QStringList{"app_language", "device_id", "is_dark_mode",
                                         "is_first_time", "last_session_user_id", "stt_language"}));
    EXPECT_EQ(runTask(world.tokens->readToken()), QString());
    EXPECT_TRUE(log.lines.contains("SharedPrefsCleaner: cleared 2 drafts key(s)"));
    EXPECT_TRUE(log.lines.contains("SharedPrefsCleaner: cleared 3 session key(s)"));
    EXPECT_TRUE(log.lines.contains("SocketCleaner: reverb socket disposed"));
    EXPECT_TRUE(log.lines.contains("DatabaseVacuumCleaner: vacuumed"));
    // The world's token store starts with this value, so it must not turn up in any logged line.
    for (const QString& line : log.lines) {
        EXPECT_FALSE(line.contains("bearer-secret")) << line.toStdString();
    }

    // What was removed is gone from the file too.
    SharedPrefUtils reopened(world.prefs->filePath());
    // A second instance on the same path has none of the first one's memory, so equal keys show
    // that the removals reached the disk. It has to finish init() before its keys are read.
    runTask(reopened.init());
    EXPECT_EQ(reopened.keys(), world.keys());
}

// The forced list has no local-work cleaners, so world.ran ends at 15 + 1 = 16 entries, and both
// draft keys survive because its one preference cleaner covers the session scope.
TEST_F(CleanerListsTest, ForcedLogoutKeepsUnsentWorkAndComposerDrafts) {
    signIn();

    run(forcedLogoutCleanersProvider);

    const QStringList expected = CleanerWorld::serverCacheOperations() + QStringList{"VACUUM;"};
    EXPECT_EQ(world.ran, expected);
    for (const char* kept : {"outbox", "transcript_drafts", "waveforms", "halt_live_recording"}) {
        EXPECT_FALSE(world.ran.contains(kept)) << kept;
    }
    EXPECT_TRUE(world.keys().contains("note_draft_12"));
    EXPECT_TRUE(world.keys().contains("meeting_key_note_draft_3"));
    EXPECT_FALSE(world.keys().contains("user"));
    EXPECT_FALSE(world.keys().contains("company_id"));
    EXPECT_EQ(runTask(world.tokens->readToken()), QString());
}

TEST_F(CleanerListsTest, ACleanerThatThrowsDoesNotStopTheOnesAfterIt) {
    LocalDataStores stores = world.stores();
    stores.noteCacheClear = world.throwing("notes");
    container = std::make_unique<ProviderContainer>(
        std::vector<ProviderOverride>{localDataStoresProvider.overrideWithValue(stores)}, &time);
    signIn();
    DevLogCapture log;

    run(localDataCleanersProvider);

    EXPECT_EQ(world.ran.last(), "VACUUM;");
    // In the run order members comes after notes, so its presence shows that the run went on past
    // the failure.
    EXPECT_TRUE(world.ran.contains("members"));
    EXPECT_TRUE(log.lines.contains("Runner: cleaner \"note_cache\" threw (continuing): disk full"));
    EXPECT_FALSE(world.keys().contains("user"));
}

TEST_F(CleanerListsTest, TheAppsOwnStoresEmptyTheDatabaseTheFileCacheAndTheDownloadRecords) {
    TestDirs dirs;
    // With no override this time, the provider builds the app's own stores, and the rows inserted
    // through appDatabaseSingleton() are the ones they must delete.
    container = std::make_unique<ProviderContainer>(&time);
    const std::shared_ptr<AppDatabase> database = appDatabaseSingleton();
    runTask(database->run([](SQLite::Database& db) {
        db.exec("INSERT INTO cached_notes (note_id, company_id, raw_json, created_at, updated_at, "
                "cached_at) VALUES ('n1', 'c1', '{}', 1, 1, 1)");
        db.exec("INSERT INTO cached_messages (message_id, conversation_slug, created_at, "
                "updated_at, raw_json, cached_at) VALUES ('m1', 'general', 1, 1, '{}', 1)");
    }));
    DevLogCapture log;

    run(serverCacheCleanersProvider);

    const std::optional<int> left = runTask(database->run([](SQLite::Database& db) {
        return db
            .execAndGet("SELECT (SELECT COUNT(*) FROM cached_notes) + "
                        "(SELECT COUNT(*) FROM cached_messages)")
            .getInt();
    }));
    EXPECT_EQ(left, std::optional<int>(0));
    EXPECT_TRUE(log.lines.contains("NoteCacheCleaner: cleared"));
    EXPECT_TRUE(log.lines.contains("FileCacheCleaner: cleared"));
    EXPECT_TRUE(log.lines.contains("DownloadedAttachmentsCleaner: cleared"));
    EXPECT_TRUE(log.lines.contains("DownloadQueueCleaner: cleared"));
    // The runner logs a thrown exception and continues, so a failed cleaner would not fail the run
    // and has to be looked for in the log.
    for (const QString& line : log.lines) {
        EXPECT_FALSE(line.contains("threw")) << line.toStdString();
    }
}

namespace {

class BrokenTokenStore final : public TokenStore {
public:
    QCoro::Task<QString> readToken() override { co_return QStringLiteral("t"); }
    QCoro::Task<void> deleteToken() override {
        // The unreachable co_return makes this a coroutine. Without it the exception would leave
        // the call itself instead of travelling through the returned task.
        throw std::runtime_error("keychain locked");
        co_return;
    }
};

} // namespace

TEST(Cleaners, TheOnesThatMustNotThrowLogTheirFailureAndReturn) {
    CleanerWorld world;
    // Only the last case works on world.prefs, so this key being gone at the end is the work of
    // that case.
    world.store("user");
    auto unloaded = std::make_shared<SharedPrefUtils>(world.dirs.filePath("other.json"));
    const struct {
        std::shared_ptr<LocalDataCleaner> cleaner;
        QString line;
    } cases[] = {
        {std::make_shared<FileCacheCleaner>([]() -> QCoro::Task<Result<>> {
             co_return Failure{QStringLiteral("Cache folder is read-only")};
         }),
         "FileCacheCleaner: clear failed: Cache folder is read-only"},
        {std::make_shared<FileCacheCleaner>([]() -> QCoro::Task<Result<>> {
             throw std::runtime_error("gone");
             co_return Success<>{};
         }),
         "FileCacheCleaner: clear failed: gone"},
        {std::make_shared<DatabaseVacuumCleaner>([](QString) -> QCoro::Task<void> {
             throw std::runtime_error("database is locked");
             co_return;
         }),
         "DatabaseVacuumCleaner: vacuum failed: database is locked"},
        {std::make_shared<SocketCleaner>(nullptr),
         "SocketCleaner: no socket service — nothing to dispose"},
        {std::make_shared<SharedPrefsCleaner>(PrefsScope::session, unloaded),
         "SharedPrefsCleaner: failed to clear session preferences: "
         "SharedPrefUtils.init() must finish before the preferences are used."},
        {std::make_shared<SharedPrefsCleaner>(PrefsScope::session, world.prefs,
                                              std::make_shared<BrokenTokenStore>()),
         "SharedPrefsCleaner: failed to delete the session token: keychain locked"},
    };
    for (const auto& c : cases) {
        // A fresh capture per case, so a line logged by an earlier cleaner cannot satisfy a later
        // one.
        DevLogCapture log;
        EXPECT_NO_THROW(runTask(c.cleaner->clear())) << c.cleaner->name().toStdString();
        EXPECT_TRUE(log.lines.contains(c.line)) << log.lines.join('\n').toStdString();
    }
    // The token failure did not stop the preferences.
    EXPECT_FALSE(world.keys().contains("user"));
}
