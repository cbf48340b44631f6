#include "list_cache_fixture.h"
#include "note_list_fixture.h"
#include "socket_harness.h"

#include "core/socket/check/note_socket_check_coordinator.h"
#include "core/socket/families/cached_list_socket_providers.h"
#include "core/socket/reverb_providers.h"
#include "core/socket/socket_channels.h"

namespace {

const QString kNoteUser = QStringLiteral("7");
const QString kNoteCheckEvent = QStringLiteral("client-note-check");

// Check-then-sync through the real providers: the coordinator, the notes' check port, the
// socket family and the list, against the fake backend's REST routes and realtime socket, a
// real database file and virtual time.
class NoteSyncTest : public ListCacheFixture {
protected:
    void SetUp() override {
        ListCacheFixture::SetUp();
        local = std::make_shared<NoteLocalDataSource>(db->cachedNotesDao(), prefs);
        BaseAPIService::Config config;
        config.apiKey = QString::fromLatin1(SocketHarness::apiKey);
        config.links = socket.links;
        config.timeSource = &socket.time;
        config.randomDraw = [](std::int64_t max) { return max; };
        api = std::make_unique<BaseAPIService>(socket.backend.httpBaseUrl(), config);
        socket.backend.on("GET", "/notes", [this](const FakeHttpRequest&) {
            return FakeHttpReply::json(200, notePage(pageRows, 1, 1));
        });
        socket.backend.on("GET", "/notes/check", [this](const FakeHttpRequest&) {
            return FakeHttpReply::json(200, checkBody);
        });
        socket.backend.on("GET", "/notes/sync", [this](const FakeHttpRequest&) {
            return FakeHttpReply::json(200, syncBody);
        });
        // The server answers a whisper on the same channel, as long as it is told to.
        QObject::connect(&socket.backend, &FakeBackend::clientEventReceived, &socket.backend,
                         [this](const QString& channel, const QString& event, const QJsonValue&) {
                             if (event == kNoteCheckEvent && whisperReply) {
                                 socket.backend.pushEvent(channel, kNoteCheckEvent, *whisperReply);
                             }
                         });
    }
    void TearDown() override {
        subscriptions.clear();
        if (container) {
            container->dispose();
        }
    }

    void start(bool openList) {
        container = std::make_unique<ProviderContainer>(
            std::vector<ProviderOverride>{
                sessionProvider.overrideWith(
                    [] { return std::make_unique<NoteTestSession>(kNoteUser); }),
                socketCheckCompanyIdProvider.overrideWithValue(QStringLiteral("c1")),
                noteCompanyIdProvider.overrideWithValue(QStringLiteral("c1")),
                reverbServiceProvider.overrideWithValue(socket.service),
                noteLocalDataSourceProvider.overrideWithValue(local),
                noteRemoteDatasourceProvider.overrideWith(
                    [this](Ref&) { return std::make_shared<NoteRemoteDatasource>(*api); }),
            },
            &socket.time);
        ASSERT_TRUE(socket.connect());
        subscriptions.push_back(container->listen(noteSocketProvider(kNoteUser), [] {}));
        ASSERT_TRUE(socket.waitConfirmed(SocketChannels::privateUser(kNoteUser)));
        if (openList) {
            subscriptions.push_back(container->listen(noteListProvider, [] {}));
            ASSERT_TRUE(SocketHarness::spin([&] { return !list().state().isLoading; }));
            settle();
        }
    }
    void cacheRows(const QJsonArray& rows) {
        QList<Note> notes;
        for (const QJsonValue& row : rows) {
            notes.append(noteOf(row.toObject()));
        }
        awaitCache(local->upsertNotes(QDateTime::currentDateTime(), "c1", notes));
    }
    NoteListNotifier& list() { return container->read(noteListProvider); }
    NoteSocketCheckCoordinator& coordinator() { return *container->read(noteSocketCheckProvider); }
    int whispers() const {
        int count = 0;
        for (const FakeClientEvent& event : socket.backend.clientEvents()) {
            count += event.event == kNoteCheckEvent;
        }
        return count;
    }
    int gets(const char* path) const { return socket.backend.requestsTo(path, "GET").size(); }
    void settle() {
        SocketHarness::spin([] { return false; }, 60);
    }
    QString cursor() {
        return prefs->getString(NoteLocalDataSource::cursorKey("c1")).value_or(QString());
    }

    SocketHarness socket;
    std::unique_ptr<BaseAPIService> api;
    std::shared_ptr<NoteLocalDataSource> local;
    std::unique_ptr<ProviderContainer> container;
    std::vector<ProviderSubscription> subscriptions;
    QJsonArray pageRows{noteRow("server", 3)};
    QJsonObject checkBody{{"need_to_sync", false}};
    QJsonObject syncBody{{"data", QJsonArray()}};
    std::optional<QJsonObject> whisperReply;
};

TEST_F(NoteSyncTest, WithoutACachedNoteTheCheckFallsBackAtOnceToAFullReload) {
    savePref(NoteLocalDataSource::cursorKey("c1"), "2026-01-01T00:00:00Z");
    start(true);
    // The first load found no cache and reloaded; a check request now has no cursor either.
    exec("DELETE FROM cached_notes");
    const int pagesBefore = gets("/notes");
    ASSERT_TRUE(runTask(coordinator().requestCheck(), 10000));
    ASSERT_TRUE(SocketHarness::spin([&] { return gets("/notes") == pagesBefore + 1; }));
    settle();
    EXPECT_EQ(whispers(), 0);
    EXPECT_FALSE(coordinator().isAwaitingReply());
    EXPECT_TRUE(cursor().isEmpty());
    EXPECT_EQ(scalar("SELECT group_concat(note_id) FROM cached_notes"), QStringLiteral("server"));
}

TEST_F(NoteSyncTest, AWhisperAnsweredOnTheSocketSyncsOnce) {
    cacheRows(QJsonArray{noteRow("old", 1), noteRow("gone", 2)});
    savePref(NoteLocalDataSource::cursorKey("c1"), "2026-03-02T02:00:00Z");
    whisperReply =
        QJsonObject{{"need_to_sync", true}, {"latest_updated_at", "2026-03-02T05:00:00Z"}};
    QJsonObject deletion{
        {"id", "gone"}, {"is_deleted", true}, {"updated_at", "2026-03-02T05:00:00Z"}};
    syncBody = QJsonObject{{"data", QJsonArray{noteRow("new", 4), deletion}}};
    start(true);
    // Opened from the cache, the list asked for a check: the whisper carried the cursor.
    ASSERT_TRUE(SocketHarness::spin([&] { return gets("/notes/sync") == 1; }));
    settle();
    EXPECT_EQ(whispers(), 1);
    EXPECT_EQ(socket.backend.clientEvents().last().data.toObject(),
              (QJsonObject{{"since", "2026-03-02T02:00:00Z"}}));
    EXPECT_EQ(socket.backend.requestsTo("/notes/sync", "GET")
                  .last()
                  .query.queryItemValue("since", QUrl::FullyDecoded),
              QStringLiteral("2026-03-02T02:00:00Z"));
    EXPECT_EQ(noteIds(list().state().notes), (QStringList{"new", "old"}));
    EXPECT_EQ(list().state().currentPage, 1);
    EXPECT_EQ(cursor(), QStringLiteral("2026-03-02T05:00:00Z"));
    EXPECT_EQ(gets("/notes"), 0);
    EXPECT_EQ(gets("/notes/check"), 0);
    EXPECT_FALSE(coordinator().isAwaitingReply());
    EXPECT_EQ(socket.countLog("NoteRepository: NoteRepository: note-check whisper sent "
                              "since=2026-03-02T02:00:00Z"),
              1);
}

TEST_F(NoteSyncTest, WithoutAReplyTheListRechecksOverHttpAfterFiveSeconds) {
    cacheRows(QJsonArray{noteRow("old", 1)});
    start(true);
    ASSERT_TRUE(SocketHarness::spin([&] { return whispers() == 1; }));
    socket.advance(4999);
    settle();
    EXPECT_EQ(gets("/notes/check"), 0);
    socket.advance(1);
    ASSERT_TRUE(SocketHarness::spin([&] { return gets("/notes/check") == 1; }));
    EXPECT_EQ(socket.backend.requestsTo("/notes/check", "GET")
                  .last()
                  .query.queryItemValue("since", QUrl::FullyDecoded),
              QStringLiteral("2026-03-02T01:00:00.000Z"));
    settle();
    EXPECT_EQ(gets("/notes/sync"), 0) << "the server said nothing changed";
}

TEST_F(NoteSyncTest, ASocketResultDecidesBetweenReloadSyncAndNothing) {
    struct Case {
        const char* name;
        QJsonObject reply;
        int reloads;
        int syncs;
    };
    const Case cases[] = {
        {"reset wins over need_to_sync false",
         {{"data", QJsonObject{{"reset", true}, {"need_to_sync", false}}}},
         1,
         0},
        {"need_to_sync false wins over a newer time",
         {{"need_to_sync", false}, {"latest_updated_at", "2026-03-09T00:00:00Z"}},
         0,
         0},
        {"a newer time without a verdict", {{"latest_updated_at", "2026-03-09T00:00:00Z"}}, 0, 1},
        {"an echo without gate fields", {{"since", "2026-03-02T01:00:00Z"}}, 0, 0},
    };
    cacheRows(QJsonArray{noteRow("old", 1)});
    start(true);
    ASSERT_TRUE(SocketHarness::spin([&] { return whispers() == 1; }));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cacheRows(QJsonArray{noteRow("old", 1)});
        const int reloads = gets("/notes");
        const int syncs = gets("/notes/sync");
        socket.backend.pushEvent(SocketChannels::privateUser(kNoteUser), kNoteCheckEvent, c.reply);
        settle();
        settle();
        EXPECT_EQ(gets("/notes") - reloads, c.reloads);
        EXPECT_EQ(gets("/notes/sync") - syncs, c.syncs);
        EXPECT_FALSE(list().state().isLoading);
    }
}

TEST_F(NoteSyncTest, AReconnectRechecksOnlyAListThatExists) {
    cacheRows(QJsonArray{noteRow("old", 1)});
    for (const bool listOpen : {false, true}) {
        SCOPED_TRACE(listOpen);
        start(listOpen);
        const int checks = gets("/notes/check");
        socket.backend.dropAllConnections();
        ASSERT_TRUE(SocketHarness::spin([&] { return !socket.service->isConnected(); }));
        socket.advance(2500);
        ASSERT_TRUE(SocketHarness::spin([&] { return socket.service->isConnected(); }));
        settle();
        settle();
        EXPECT_EQ(gets("/notes/check") - checks, listOpen ? 1 : 0);
        EXPECT_EQ(container->exists(noteListProvider), listOpen);
        TearDown();
        subscriptions.clear();
        container.reset();
    }
}

} // namespace
