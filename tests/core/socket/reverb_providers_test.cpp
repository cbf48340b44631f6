/*
 * Runs the session's socket providers, and the helper that reports reconnects, against the
 * harness's backend. The first read of reverbConnectionProvider starts the connect attempt, so a
 * test sets the hold, the socket address or the resumed flag before it. Two clocks are at work:
 * backoff and hold delays pass only when virtual time is advanced, while network traffic needs the
 * real event loop to spin. Tests therefore wait for a state with spin and step over a delay with
 * advance.
 */
#include "socket_harness.h"

#include "core/lifecycle/app_resumed_provider.h"
#include "core/network/connectivity_providers.h"
#include "core/socket/listen_socket_reconnect.h"
#include "core/socket/reverb_providers.h"
#include "core/socket/socket_channels.h"
#include "framework/state/provider_container.h"
#include "shared/env.h"

#include <QTcpServer>

#include <gtest/gtest.h>

namespace {

// An address where nothing listens: connecting is refused at once.
QString deadSocketUrl() {
    // Listening without a port lets the system pick a free one. The number must be read before
    // close(), after which the server no longer reports it.
    QTcpServer server;
    server.listen(QHostAddress::LocalHost);
    const quint16 port = server.serverPort();
    server.close();
    return QStringLiteral("ws://127.0.0.1:%1").arg(port);
}

// The session's socket providers on the harness's backend and virtual time.
class ReverbProvidersTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The providers use the process-wide HTTP links, which hold no token here.
        h.backend.setBroadcastAuthBearer(false);
    }

    const std::shared_ptr<ReverbService>& service() {
        return container.read(reverbServiceProvider);
    }
    std::optional<bool> connection() {
        const AsyncValue<bool>& state = container.read(reverbConnectionProvider).state();
        // A state that is loading again while it still holds an older value counts as unsettled,
        // so callers never take a stale result for the new one.
        return state.hasValue() && !state.isLoading() ? std::optional(state.value()) : std::nullopt;
    }
    bool connectionSettles() {
        // Settled means that an answer exists, and that answer may be false.
        return SocketHarness::spin([&] { return connection().has_value(); });
    }
    void useRandom(double r) {
        service()->setRandomSource([r] { return r; });
    }

    SocketHarness h;
    // Declared after the harness so that it is destroyed first, because it holds a pointer to the
    // harness's clock.
    ProviderContainer container{&h.time};
};

} // namespace

TEST_F(ReverbProvidersTest, TheConnectionProviderConnectsTheSessionsOneService) {
    ASSERT_TRUE(connectionSettles());
    // Comparing the optional with true checks the value inside; an optional holding false would
    // not pass.
    EXPECT_EQ(connection(), true);
    EXPECT_TRUE(service()->isConnected());
    EXPECT_EQ(service(), container.read(reverbServiceProvider));
    EXPECT_EQ(h.countLog(QStringLiteral("[ReverbProvider] Connected to Reverb")), 1);
}

// A held first attempt dials nothing until the hold is lifted, or until its bound has passed
// when nobody lifts it; then it connects once.
TEST(ReverbProviders, AHeldFirstConnectWaitsForItsReleaseOrItsBound) {
    struct Case {
        const char* name;
        bool released;
    };
    for (const Case c : {Case{"released", true}, Case{"bound", false}}) {
        SCOPED_TRACE(c.name);
        SocketHarness harness;
        harness.backend.setBroadcastAuthBearer(false);
        ProviderContainer scope(&harness.time);
        // The hold must stand before the first call of settled(), since that read starts the
        // attempt.
        scope.read(reverbFirstConnectHeldProvider).set(true);
        const auto settled = [&] {
            const AsyncValue<bool>& state = scope.read(reverbConnectionProvider).state();
            return state.hasValue() && !state.isLoading();
        };
        ASSERT_FALSE(settled());
        // Stops one millisecond short of the bound, so the single millisecond added in the second
        // case is what ends the hold.
        harness.time.advance(reverbFirstConnectHoldMs - 1);
        EXPECT_FALSE(SocketHarness::spin(settled, 300));
        EXPECT_FALSE(scope.read(reverbServiceProvider)->isConnected());
        // Being unconnected could also mean a dial still under way; the absent log line shows that
        // none was begun.
        EXPECT_TRUE(harness.logLines(QStringLiteral("[ReverbService] Connecting to")).isEmpty());

        if (c.released) {
            scope.read(reverbFirstConnectHeldProvider).set(false);
        } else {
            harness.time.advance(1);
        }
        ASSERT_TRUE(SocketHarness::spin(settled));
        EXPECT_TRUE(scope.read(reverbConnectionProvider).state().value());
        EXPECT_TRUE(scope.read(reverbServiceProvider)->isConnected());
        EXPECT_EQ(harness.countLog(QStringLiteral("[ReverbProvider] Connected to Reverb")), 1);
    }
}

TEST_F(ReverbProvidersTest, AFailedFirstConnectYieldsFalseAndChannelsOpenAtTheNextHandshake) {
    Env::setOverrideForTesting(QStringLiteral("SOCKET_URL"), deadSocketUrl());
    useRandom(0.5);
    ASSERT_TRUE(connectionSettles());
    EXPECT_EQ(connection(), false);
    // A failed attempt settles as false instead of an error, and the service has already planned
    // its own retry.
    EXPECT_TRUE(service()->hasPendingReconnect());
    EXPECT_EQ(h.logLines(QStringLiteral("[ReverbProvider] Connection failed: ")).size(), 1);

    const QString channel = SocketChannels::privateUser(QStringLiteral("7"));
    // Subscribing while disconnected is allowed: the channel is remembered and gets confirmed
    // after the later handshake without a second call.
    h.subscribe(channel, {}, service());
    EXPECT_FALSE(service()->isChannelConfirmed(channel));

    // The live address must be in place before time advances, because the retry dials whatever is
    // set when it fires.
    Env::setOverrideForTesting(QStringLiteral("SOCKET_URL"), h.backend.socketUrl());
    h.time.advance(2000);
    EXPECT_TRUE(h.waitConfirmed(channel, service()));
}

TEST_F(ReverbProvidersTest, ResumingTheAppReplaysAConnectionMadeInTheBackground) {
    container.read(appResumedProvider).set(false);
    int resyncs = 0;
    ReverbStreamSubscription listening = service()->onConnected([&] { ++resyncs; });
    ASSERT_TRUE(connectionSettles());
    // The connection was made while the app was not resumed, so its callback is held back.
    EXPECT_EQ(resyncs, 0);

    container.read(appResumedProvider).set(true);
    EXPECT_EQ(resyncs, 1);
    // A second trip to the background with no new connection has nothing to replay, so the count
    // stays at 1.
    container.read(appResumedProvider).set(false);
    container.read(appResumedProvider).set(true);
    EXPECT_EQ(resyncs, 1);
}

TEST_F(ReverbProvidersTest, TheBackendComingBackReconnectsAtOnceWithAFreshBackoff) {
    Env::setOverrideForTesting(QStringLiteral("SOCKET_URL"), deadSocketUrl());
    // Read for its effect: this starts the listener that reacts to the backend coming back.
    container.read(reverbReconnectProvider);
    ASSERT_TRUE(connectionSettles());
    ASSERT_EQ(connection(), false);
    EXPECT_EQ(service()->reconnectAttempts(), 1);

    Env::setOverrideForTesting(QStringLiteral("SOCKET_URL"), h.backend.socketUrl());
    InternetStateNotifier& internet = container.read(checkHasInternetProvider);
    internet.set(false);
    EXPECT_FALSE(service()->isConnecting());
    // Time is not advanced from here on, so the connection that follows comes from this change and
    // not from the backoff timer.
    internet.set(true);
    EXPECT_EQ(h.countLog(QStringLiteral("[ReverbReconnect] Internet restored — reconnecting...")),
              1);
    ASSERT_TRUE(SocketHarness::spin([&] { return service()->isConnected(); }));
    EXPECT_EQ(service()->reconnectAttempts(), 0);
    EXPECT_FALSE(service()->hasPendingReconnect());

    // While connected, the backend flapping changes nothing.
    internet.set(false);
    internet.set(true);
    // Gives an unwanted reconnect 50 ms to show itself before the counts are checked.
    SocketHarness::spin([] { return false; }, 50);
    EXPECT_EQ(h.countLog(QStringLiteral("[ReverbReconnect] Internet restored — reconnecting...")),
              1);
    EXPECT_EQ(h.backend.connectionCount(), 1);
}

TEST_F(ReverbProvidersTest, DisposingTheContainerDisposesTheService) {
    ASSERT_TRUE(connectionSettles());
    // This extra reference keeps the service alive, so it can still be asked about its state after
    // the container is gone.
    const std::shared_ptr<ReverbService> kept = service();
    container.dispose();
    EXPECT_EQ(h.countLog(QStringLiteral("[ReverbProvider] Disposing ReverbService")), 1);
    ASSERT_TRUE(SocketHarness::spin([&] { return kept->isDisposed(); }));
    EXPECT_TRUE(SocketHarness::spin([&] { return h.backend.connectionCount() == 0; }));
}

namespace {

class SocketReconnectSignalTest : public ::testing::Test {
protected:
    // Drops the connection and waits for the reconnect 2 s later.
    void reconnect() {
        h.backend.dropAllConnections();
        // The retry timer must exist before time moves; advancing earlier would pass the 2 s by
        // with nothing to fire.
        ASSERT_TRUE(SocketHarness::spin([&] { return h.service->hasPendingReconnect(); }));
        h.advance(2000);
        ASSERT_TRUE(SocketHarness::spin([&] { return h.service->isConnected(); }));
    }

    SocketHarness h;
};

} // namespace

TEST_F(SocketReconnectSignalTest, TheFirstConnectionSeenIsNotAReconnect) {
    int early = 0;
    ReverbStreamSubscription beforeConnecting = listenSocketReconnect(*h.service, [&] { ++early; });
    ASSERT_TRUE(h.connect());
    EXPECT_EQ(early, 0);

    int late = 0;
    // This listener starts on a live connection, so the next one is already a reconnect for it.
    // The earlier listener had to see one connection first.
    ReverbStreamSubscription whileConnected = listenSocketReconnect(*h.service, [&] { ++late; });
    reconnect();
    EXPECT_EQ(early, 1);
    EXPECT_EQ(late, 1);
}

TEST_F(SocketReconnectSignalTest, ReconnectsCloserThanFiveSecondsRunTheCallbackOnce) {
    ASSERT_TRUE(h.connect());
    QList<qint64> runs;
    ReverbStreamSubscription listening =
        listenSocketReconnect(*h.service, [&] { runs << h.time.elapsedMs(); });

    reconnect(); // t = 2 s
    h.advance(1000);
    reconnect(); // t = 5 s: 3 s after the last run
    h.advance(1000);
    reconnect(); // t = 8 s: 6 s after the last run
    // The reconnect at 5000 is dropped, being 3000 ms after the run at 2000. The one at 8000 is
    // measured from that run too, 6000 ms; measured from the dropped one it would be 3000 and
    // would not count.
    EXPECT_EQ(runs, (QList<qint64>{2000, 8000}));

    listening.cancel();
    // Moves past the five second window, so the cancelled subscription is the only reason left for
    // no third run.
    h.advance(5000);
    reconnect();
    EXPECT_EQ(runs.size(), 2);
}
