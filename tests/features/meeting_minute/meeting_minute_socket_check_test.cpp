/*
 * Tests the coordinator that asks for changes to meeting minutes by a whisper on the user's
 * private channel and falls back to an HTTP check of the open list. A test usually caches a row to
 * provide the cursor, calls start to build the container and connect, then openList. Opening the
 * list makes one HTTP check of its own, so a fallback shows up as checks() reaching 2. Container,
 * API client and socket share one virtual clock, which tests move with socket.advance.
 */
#include "list_cache_fixture.h"
#include "meeting_minute_list_fixture.h"
#include "socket_harness.h"

#include "core/socket/check/meeting_minute_socket_check_coordinator.h"
#include "core/socket/families/cached_list_socket_providers.h"
#include "core/socket/reverb_providers.h"
#include "core/socket/socket_channels.h"
#include "features/auth/presentation/session_providers.h"
#include "features/meeting_minute/data/models/meeting_minute_model.h"

namespace {

// The session user and the subscribed private channel must use the same id, or the coordinator
// would whisper on a channel that was never confirmed.
const QString kMinuteUser = QStringLiteral("7");
// Used in both directions: the whisper goes out under this name and the reply is pushed back under
// it.
const QString kMinuteCheckEvent = QStringLiteral("client-meeting-minute-check");

class MinuteCheckSession final : public SessionNotifier {
protected:
    SessionState build(Ref&) override {
        SessionState state;
        state.token = QStringLiteral("t");
        state.user = User{.id = kMinuteUser};
        state.hasCompany = true;
        return state;
    }
};

// The coordinator with the feature's real port in a session container: the fake backend's
// REST routes and realtime socket, a real database file, virtual time.
class MeetingMinuteSocketCheckTest : public ListCacheFixture {
protected:
    void SetUp() override {
        // The base must run first, because the database and preferences used next come from it.
        ListCacheFixture::SetUp();
        local =
            std::make_shared<MeetingMinuteLocalDataSource>(db->cachedMeetingMinutesDao(), prefs);
        BaseAPIService::Config config;
        config.apiKey = QString::fromLatin1(SocketHarness::apiKey);
        config.links = socket.links;
        config.timeSource = &socket.time;
        // Returns the upper bound for each draw, so whatever depends on randomness is the same on
        // every run.
        config.randomDraw = [](std::int64_t max) { return max; };
        api = std::make_unique<BaseAPIService>(socket.backend.httpBaseUrl(), config);
        socket.backend.onJson("GET", "/meeting-minutes", 200, minuteListPage({"a"}, 1, 1));
        socket.backend.onJson("GET", "/meeting-minutes/check", 200,
                              minuteCheckReply("2026-03-02T06:00:00Z"));
    }
    void TearDown() override {
        // Subscriptions go before the container they were taken from. The null check matters after
        // the table test, which resets the container itself before gtest calls this again.
        subscriptions.clear();
        if (container) {
            container->dispose();
        }
    }

    void start(bool connected = true) {
        container = std::make_unique<ProviderContainer>(
            std::vector<ProviderOverride>{
                sessionProvider.overrideWith([] { return std::make_unique<MinuteCheckSession>(); }),
                socketCheckCompanyIdProvider.overrideWithValue(QStringLiteral("c1")),
                meetingMinuteCompanyIdProvider.overrideWithValue(QStringLiteral("c1")),
                reverbServiceProvider.overrideWithValue(socket.service),
                meetingMinuteLocalDataSourceProvider.overrideWithValue(local),
                meetingMinuteRemoteDatasourceProvider.overrideWith(
                    [this](Ref&) { return std::make_shared<MeetingMinuteRemoteDatasource>(*api); }),
            },
            &socket.time);
        // Without a connection the channel listener is skipped too, since there is nothing to
        // confirm.
        if (connected) {
            ASSERT_TRUE(socket.connect());
            subscriptions.push_back(
                container->listen(meetingMinuteSocketProvider(kMinuteUser), [] {}));
            ASSERT_TRUE(socket.waitConfirmed(SocketChannels::privateUser(kMinuteUser)));
        }
    }
    void openList() {
        subscriptions.push_back(container->listen(meetingMinuteListNotifierProvider, [] {}));
        // Waits for the list's own opening check as well as its load, so that later counts start
        // from a settled 1.
        ASSERT_TRUE(SocketHarness::spin([&] {
            return !container->read(meetingMinuteListNotifierProvider).state().isLoading &&
                   checks() == 1;
        }));
    }
    // The company must match the overridden "c1". The row's updated_at is what the whisper later
    // sends as since.
    void cacheRow() {
        awaitCache(
            local->upsertMinutes(QDateTime::currentDateTime(), "c1",
                                 {MeetingMinuteModel::fromJson(QJsonObject{
                                     {"id", "a"}, {"updated_at", "2026-03-02T06:00:00Z"}})}));
    }
    MeetingMinuteSocketCheckCoordinator& coordinator() {
        return *container->read(meetingMinuteSocketCheckProvider);
    }
    // Completion means the request was handled, not that a reply came, so callers follow it with
    // settle or a spin.
    void request() { ASSERT_TRUE(runTask(coordinator().requestCheck(), 10000)); }
    int whispers() const {
        int count = 0;
        for (const FakeClientEvent& event : socket.backend.clientEvents()) {
            count += event.event == kMinuteCheckEvent;
        }
        return count;
    }
    int checks() const { return socket.backend.requestsTo("/meeting-minutes/check", "GET").size(); }
    // The condition is never true, so this spins for its whole limit. It gives an unwanted event
    // time to appear before a test asserts that none did.
    void settle() {
        SocketHarness::spin([] { return false; }, 50);
    }

    // Members are destroyed in reverse order, so the container goes before the API client and the
    // socket whose clock it points to.
    SocketHarness socket;
    std::unique_ptr<BaseAPIService> api;
    std::shared_ptr<MeetingMinuteLocalDataSource> local;
    std::unique_ptr<ProviderContainer> container;
    std::vector<ProviderSubscription> subscriptions;
};

TEST_F(MeetingMinuteSocketCheckTest, OneWhisperAtATimeUntilItsReplyArrives) {
    cacheRow();
    start();
    openList();
    request();
    request();
    settle();
    EXPECT_EQ(whispers(), 1);
    EXPECT_EQ(socket.backend.clientEvents().last().data.toObject(),
              (QJsonObject{{"since", "2026-03-02T06:00:00Z"}}));
    EXPECT_TRUE(coordinator().isAwaitingReply());

    // Two seconds is still inside the five-second wait, so neither a second whisper nor the HTTP
    // fallback is due.
    socket.advance(2000);
    request();
    settle();
    EXPECT_EQ(whispers(), 1) << "2 s later the first still awaits its reply";

    socket.backend.pushEvent(SocketChannels::privateUser(kMinuteUser), kMinuteCheckEvent,
                             minuteCheckReply("2026-03-02T06:00:00Z"));
    ASSERT_TRUE(SocketHarness::spin([&] { return !coordinator().isAwaitingReply(); }));
    request();
    settle();
    EXPECT_EQ(whispers(), 2);
    EXPECT_EQ(checks(), 1) << "no HTTP fallback while replies come";
}

TEST_F(MeetingMinuteSocketCheckTest, NoReplyInFiveSecondsRechecksTheListOverHttp) {
    cacheRow();
    start();
    openList();
    request();
    // Pins the boundary: nothing at 4999 ms, the recheck at 5000 ms.
    socket.advance(4999);
    settle();
    EXPECT_EQ(checks(), 1);
    socket.advance(1);
    ASSERT_TRUE(SocketHarness::spin([&] { return checks() == 2; }));
}

TEST_F(MeetingMinuteSocketCheckTest, FallsBackAtOnceWithoutSocketOrCursor) {
    struct Case {
        const char* what;
        bool connected;
        bool cached;
    } const cases[] = {
        {"socket down", false, true},
        {"no cached row", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The database outlives a row of the table, so a minute cached by the first case would
        // give the second one a cursor.
        exec("DELETE FROM cached_meeting_minutes");
        if (c.cached) {
            cacheRow();
        }
        // openList waits for exactly one check. With the two from the previous case still
        // recorded, the count would start at 2 and that wait would fail.
        socket.backend.clearRequests();
        start(c.connected);
        openList();
        const int whispersBefore = whispers();
        request();
        ASSERT_TRUE(SocketHarness::spin([&] { return checks() == 2; })) << "recheck at once";
        EXPECT_FALSE(coordinator().isAwaitingReply()) << "no timer";
        EXPECT_EQ(whispers(), whispersBefore);
        TearDown();
        subscriptions.clear();
        container.reset();
    }
}

TEST_F(MeetingMinuteSocketCheckTest, AReconnectRechecksTheShownListOverHttp) {
    start();
    openList();
    socket.backend.dropAllConnections();
    // Wait for the drop to be noticed before moving the clock, so that the advance covers the
    // reconnect delay. No request() follows: the reconnect alone causes the recheck.
    ASSERT_TRUE(SocketHarness::spin([&] { return !socket.service->isConnected(); }));
    socket.advance(2500);
    ASSERT_TRUE(SocketHarness::spin([&] { return checks() == 2; }));
    settle();
    EXPECT_EQ(socket.backend.requestsTo("/meeting-minutes", "GET").size(), 1)
        << "the same baseline time: no reload";
}

// The fallback is counted, yet no HTTP check leaves because no list is open. The test asks
// exists() because reading the provider could create the very list it must prove absent.
TEST_F(MeetingMinuteSocketCheckTest, WithoutTheListTheFallbackDoesNothing) {
    start();
    request();
    settle();
    EXPECT_EQ(coordinator().httpFallbackCount(), 1);
    EXPECT_EQ(checks(), 0);
    EXPECT_FALSE(container->exists(meetingMinuteListNotifierProvider))
        << "no list is created for a check";
}

} // namespace
