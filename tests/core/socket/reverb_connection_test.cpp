#include "socket_harness.h"

#include "core/socket/socket_channels.h"
#include "shared/env.h"

#include <QWebSocket>

#include <gtest/gtest.h>

#include <cmath>

namespace {

const QString kReverbTag = QStringLiteral("[ReverbService] ");

QString reverbLine(const QString& text) {
    return kReverbTag + text;
}

QCoro::Task<QWebSocket*> refusingConnector(QUrl) {
    throw ReverbConnectError(QStringLiteral("Connection refused"));
    co_return nullptr;
}

class ReverbConnectionTest : public ::testing::Test {
protected:
    SocketHarness h;
};

} // namespace

TEST(ReverbAddressTest, ItIsBuiltFromTheHostAloneExceptOnLoopback) {
    struct Case {
        const char* setting;
        const char* expected;
    };
    const Case cases[] = {
        {"wss://realtime.example.com:8443/socket/path",
         "wss://realtime.example.com/app/key-1?protocol=7&client=velmora-qt&version=1.0"},
        {"ws://realtime.example.com",
         "wss://realtime.example.com/app/key-1?protocol=7&client=velmora-qt&version=1.0"},
        {"realtime.example.com",
         "wss://realtime.example.com/app/key-1?protocol=7&client=velmora-qt&version=1.0"},
        {"ws://127.0.0.1:6001/ignored",
         "ws://127.0.0.1:6001/app/key-1?protocol=7&client=velmora-qt&version=1.0"},
        {"wss://localhost:7000",
         "wss://localhost:7000/app/key-1?protocol=7&client=velmora-qt&version=1.0"},
        {"http://[::1]:8080",
         "wss://[::1]:8080/app/key-1?protocol=7&client=velmora-qt&version=1.0"},
    };
    Env::setOverrideForTesting(QStringLiteral("SOCKET_APP_KEY"), QStringLiteral("key-1"));
    for (const Case& c : cases) {
        Env::setOverrideForTesting(QStringLiteral("SOCKET_URL"), QString::fromLatin1(c.setting));
        EXPECT_EQ(ReverbService::socketAddress().toString(), QString::fromLatin1(c.expected))
            << c.setting;
    }
    Env::setOverrideForTesting(QStringLiteral("SOCKET_URL"), QString());
    EXPECT_THROW(ReverbService::socketAddress(), ReverbConnectError);
    Env::clearOverridesForTesting();
}

TEST_F(ReverbConnectionTest, HandshakeConnectsAndLogsNeitherKeyNorToken) {
    ASSERT_TRUE(h.connect());
    EXPECT_EQ(h.backend.connectionCount(), 1);
    EXPECT_EQ(h.service->socketId(), h.backend.pusher().socketIds().value(0));
    EXPECT_FALSE(h.service->isConnecting());
    EXPECT_EQ(h.service->reconnectAttempts(), 0);
    EXPECT_EQ(h.countLog(reverbLine(QStringLiteral("Connecting to: 127.0.0.1"))), 1);
    EXPECT_EQ(
        h.countLog(reverbLine(QStringLiteral("Connected — socket_id: ")) + h.service->socketId()),
        1);

    // A second connect neither dials nor fails.
    TaskResult<void> again(h.service->connect());
    ASSERT_TRUE(again.isDone());
    EXPECT_FALSE(again.hasFailed());
    EXPECT_EQ(h.countLog(reverbLine(QStringLiteral("Already connected or connecting"))), 1);
    SocketHarness::spin([] { return false; }, 50);
    EXPECT_EQ(h.backend.connectionCount(), 1);

    for (const QString& logged : h.log.lines) {
        EXPECT_FALSE(logged.contains(h.backend.appKey())) << logged.toStdString();
        EXPECT_FALSE(logged.contains(QString::fromLatin1(SocketHarness::token)));
    }
}

TEST_F(ReverbConnectionTest, ReconnectDelaysFollowTheBackoffTableWithinTwentyPercent) {
    h.service->setSocketConnector(&refusingConnector);
    struct Step {
        double random;
        std::int64_t expectedMs;
    };
    // r = 0 is the low end (-20 %), r just below 1 the high end (+20 %), 0.5 the base.
    const Step steps[] = {{0.0, 1600},  {0.5, 4000},        {0.9999999, 9600}, {0.0, 12800},
                          {0.5, 30000}, {0.9999999, 36000}, {0.0, 24000},      {0.25, 27000}};

    h.random = steps[0].random;
    TaskResult<void> first(h.service->connect());
    ASSERT_TRUE(first.isDone());
    ASSERT_TRUE(first.hasFailed());
    EXPECT_FALSE(h.service->isConnecting());
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        ASSERT_TRUE(h.service->hasPendingReconnect());
        EXPECT_EQ(h.time.nextDueInMs(), steps[i].expectedMs) << "attempt " << i + 1;
        EXPECT_EQ(h.countLog(reverbLine(QStringLiteral("Reconnect attempt %1 in %2ms")
                                            .arg(i + 1)
                                            .arg(steps[i].expectedMs))),
                  1);
        if (i + 1 < std::size(steps)) {
            h.random = steps[i + 1].random;
        }
        h.time.advance(steps[i].expectedMs);
    }
    EXPECT_EQ(h.countLog(reverbLine(
                  QStringLiteral("Reconnect failed: Connection refused — next attempt scheduled"))),
              int(std::size(steps)));
}

TEST_F(ReverbConnectionTest, ADialThatTimesOutFailsAndItsLateSocketIsClosed) {
    VirtualTimeSource& time = h.time;
    h.service->setSocketConnector([&time](QUrl url) -> QCoro::Task<QWebSocket*> {
        co_await delay(time, 20000);
        QCoro::Task<QWebSocket*> opening = ReverbService::openWebSocket(url);
        co_return co_await opening;
    });
    TaskResult<void> connecting(h.service->connect());
    h.time.advance(ReverbService::connectTimeoutMs);
    ASSERT_TRUE(connecting.isDone());
    EXPECT_TRUE(connecting.hasFailed());
    EXPECT_TRUE(h.service->hasPendingReconnect());
    EXPECT_EQ(h.service->reconnectAttempts(), 1);

    // The dial goes on; its socket is not installed but closed when it arrives.
    int accepted = 0;
    QObject::connect(&h.backend, &FakeBackend::clientConnected, [&] { ++accepted; });
    h.service->setSocketConnector(&refusingConnector);
    h.time.advance(10000);
    ASSERT_TRUE(SocketHarness::spin([&] { return accepted == 1; }));
    EXPECT_TRUE(SocketHarness::spin([&] { return h.backend.connectionCount() == 0; }));
    EXPECT_FALSE(h.service->isConnected());
}

TEST_F(ReverbConnectionTest, ACloseBeforeTheHandshakeFailsTheConnectAndLeavesOneReconnect) {
    // The server refuses an unknown application key with an error frame and a close.
    Env::setOverrideForTesting(QStringLiteral("SOCKET_APP_KEY"), QStringLiteral("unknown-key"));
    TaskResult<void> connecting(h.service->connect());
    ASSERT_TRUE(SocketHarness::spin([&] { return connecting.isDone(); }));
    ASSERT_TRUE(connecting.hasFailed());
    try {
        connecting.get();
    } catch (const ReverbConnectError& error) {
        EXPECT_EQ(error.message(), QString::fromLatin1(ReverbService::closedBeforeHandshake));
    }
    EXPECT_FALSE(h.service->isConnected());
    EXPECT_FALSE(h.service->isConnecting());
    EXPECT_TRUE(h.service->hasPendingReconnect());
    EXPECT_EQ(h.service->reconnectAttempts(), 1);
    EXPECT_EQ(h.logLines(reverbLine(QStringLiteral("Reconnect attempt"))).size(), 1);
    EXPECT_EQ(h.logLines(reverbLine(QStringLiteral("Pusher error: "))).size(), 1);
    EXPECT_EQ(h.countLog(reverbLine(
                  QStringLiteral("Connection failed: WebSocket closed before handshake"))),
              1);
}

TEST_F(ReverbConnectionTest, ALostConnectionSchedulesOneReconnectAndComesBack) {
    int lost = 0;
    h.service->setOnConnectionLost([&lost] { ++lost; });
    ASSERT_TRUE(h.connect());
    h.backend.dropAllConnections(/*abrupt=*/true);
    ASSERT_TRUE(SocketHarness::spin([&] { return h.service->hasPendingReconnect(); }));
    EXPECT_EQ(lost, 1);
    SocketHarness::spin([] { return false; }, 100); // let a late end or error arrive
    EXPECT_FALSE(h.service->isConnected());
    EXPECT_TRUE(h.service->socketId().isEmpty());
    EXPECT_EQ(h.logLines(reverbLine(QStringLiteral("Reconnect attempt"))),
              QStringList{reverbLine(QStringLiteral("Reconnect attempt 1 in 2000ms"))});

    h.time.advance(2000);
    ASSERT_TRUE(SocketHarness::spin([&] { return h.service->isConnected(); }));
    EXPECT_EQ(h.service->reconnectAttempts(), 0);
    EXPECT_EQ(h.backend.connectionCount(), 1);
}

TEST_F(ReverbConnectionTest, PingsKeepTheConnectionAndAMissingPongForcesAReconnect) {
    ASSERT_TRUE(h.connect());
    h.time.advance(ReverbService::heartbeatIntervalMs);
    ASSERT_TRUE(SocketHarness::spin([&] {
        return h.backend.pusher().framesWithEvent(QStringLiteral("pusher:ping")).size() == 1 &&
               h.time.pendingTimers() == 1; // the pong cancelled its time-out
    }));
    h.time.advance(ReverbService::pongTimeoutMs);
    EXPECT_TRUE(h.service->isConnected());

    h.backend.setAnswerPings(false);
    h.time.advance(ReverbService::heartbeatIntervalMs - ReverbService::pongTimeoutMs);
    ASSERT_TRUE(SocketHarness::spin([&] {
        return h.backend.pusher().framesWithEvent(QStringLiteral("pusher:ping")).size() == 2;
    }));
    h.time.advance(ReverbService::pongTimeoutMs);
    EXPECT_EQ(h.countLog(reverbLine(
                  QStringLiteral("Pong timeout — connection presumed dead, forcing reconnect"))),
              1);
    EXPECT_FALSE(h.service->isConnected());
    ASSERT_TRUE(SocketHarness::spin([&] { return h.service->hasPendingReconnect(); }));
    // Attempts were reset by the handshake: the first delay.
    EXPECT_EQ(h.countLog(reverbLine(QStringLiteral("Reconnect attempt 1 in 2000ms"))), 1);

    h.backend.setAnswerPings(true);
    h.time.advance(2000);
    ASSERT_TRUE(SocketHarness::spin([&] { return h.service->isConnected(); }));
}

TEST_F(ReverbConnectionTest, ServerPingsAreAnswered) {
    ASSERT_TRUE(h.connect());
    h.backend.pusher().pingClients();
    EXPECT_TRUE(SocketHarness::spin([&] {
        return h.backend.pusher().framesWithEvent(QStringLiteral("pusher:pong")).size() == 1;
    }));
}

TEST_F(ReverbConnectionTest, DisconnectDuringADialClosesTheSocketWithoutReconnecting) {
    VirtualTimeSource& time = h.time;
    h.service->setSocketConnector([&time](QUrl url) -> QCoro::Task<QWebSocket*> {
        co_await delay(time, 1000);
        QCoro::Task<QWebSocket*> opening = ReverbService::openWebSocket(url);
        co_return co_await opening;
    });
    TaskResult<void> connecting(h.service->connect());
    TaskResult<void> disconnecting(h.service->disconnect());
    ASSERT_TRUE(disconnecting.isDone());
    EXPECT_FALSE(h.service->isConnecting());

    h.time.advance(1000);
    ASSERT_TRUE(SocketHarness::spin([&] { return connecting.isDone(); }));
    EXPECT_FALSE(connecting.hasFailed());
    EXPECT_EQ(
        h.countLog(reverbLine(QStringLiteral("Connect cancelled while dialing — closing socket"))),
        1);
    EXPECT_FALSE(h.service->isConnected());
    EXPECT_FALSE(h.service->hasPendingReconnect());
    EXPECT_TRUE(SocketHarness::spin([&] { return h.backend.connectionCount() == 0; }));
    EXPECT_TRUE(h.logLines(reverbLine(QStringLiteral("Reconnect attempt"))).isEmpty());
}

TEST_F(ReverbConnectionTest, DisconnectClosesWithoutReconnectingAndKeepsTheWantedChannels) {
    ASSERT_TRUE(h.connect());
    int lost = 0;
    h.service->setOnConnectionLost([&lost] { ++lost; });
    const QString channel = QStringLiteral("public-updates");
    int calls = 0;
    h.subscribe(channel, {{QStringLiteral("Ping"), [&](const QJsonValue&) { ++calls; }}});
    ASSERT_TRUE(h.waitConfirmed(channel));

    TaskResult<void> disconnecting(h.service->disconnect());
    ASSERT_TRUE(SocketHarness::spin([&] { return disconnecting.isDone(); }));
    EXPECT_FALSE(h.service->isConnected());
    EXPECT_FALSE(h.service->hasPendingReconnect());
    EXPECT_EQ(h.service->handlerCount(channel, QStringLiteral("Ping")), 0);
    EXPECT_EQ(h.service->activeChannels(), QStringList{channel});
    EXPECT_TRUE(SocketHarness::spin([&] { return h.backend.connectionCount() == 0; }));
    EXPECT_EQ(lost, 0) << "a wanted disconnect is no lost connection";

    // The next connection opens the channel again.
    ASSERT_TRUE(h.connect());
    EXPECT_TRUE(h.waitConfirmed(channel));
}

TEST_F(ReverbConnectionTest, AHandshakeInTheBackgroundIsHeldBackUntilTheUserIsPresent) {
    int emitted = 0;
    ReverbStreamSubscription listening = h.service->onConnected([&] { ++emitted; });
    h.foreground = false;
    ASSERT_TRUE(h.connect());
    EXPECT_EQ(emitted, 0);

    h.backend.dropAllConnections();
    ASSERT_TRUE(SocketHarness::spin([&] { return h.service->hasPendingReconnect(); }));
    h.time.advance(2000);
    ASSERT_TRUE(SocketHarness::spin([&] { return h.service->isConnected(); }));
    EXPECT_EQ(emitted, 0);

    h.foreground = true;
    h.service->onUserPresent();
    EXPECT_EQ(emitted, 1);
    h.service->onUserPresent();
    EXPECT_EQ(emitted, 1);
    EXPECT_EQ(
        h.countLog(reverbLine(QStringLiteral("Replaying resync deferred while backgrounded"))), 1);

    // In the foreground each handshake emitted at once.
    h.backend.dropAllConnections();
    ASSERT_TRUE(SocketHarness::spin([&] { return h.service->hasPendingReconnect(); }));
    h.time.advance(2000);
    ASSERT_TRUE(SocketHarness::spin([&] { return h.service->isConnected(); }));
    EXPECT_EQ(emitted, 2);

    listening.cancel();
    h.backend.dropAllConnections();
    ASSERT_TRUE(SocketHarness::spin([&] { return h.service->hasPendingReconnect(); }));
    h.time.advance(2000);
    ASSERT_TRUE(SocketHarness::spin([&] { return h.service->isConnected(); }));
    EXPECT_EQ(emitted, 2);
}

TEST_F(ReverbConnectionTest, MalformedFramesAreLoggedAndDroppedAndTheConnectionStays) {
    ASSERT_TRUE(h.connect());
    const QString channel = QStringLiteral("public-updates");
    QList<QJsonValue> received;
    h.subscribe(channel, {{QStringLiteral("Ping"), [&](const QJsonValue& v) { received << v; }}});
    ASSERT_TRUE(h.waitConfirmed(channel));

    const QStringList frames = {
        QStringLiteral("not json"),
        QStringLiteral("[1,2]"),
        QStringLiteral(R"({"event":5})"),
        QStringLiteral(R"({"event":"Ping","channel":7,"data":"{}"})"),
        QStringLiteral(R"({"event":"pusher:connection_established","data":5})"),
        QStringLiteral(R"({"event":"pusher:connection_established","data":"[1]"})"),
    };
    for (const QString& frame : frames) {
        h.backend.pusher().sendRawFrame(frame);
    }
    ASSERT_TRUE(SocketHarness::spin([&] {
        return h.logLines(reverbLine(QStringLiteral("\x1B[31mError parsing message: "))).size() ==
               frames.size();
    }));
    for (const QString& frame : frames) {
        EXPECT_EQ(h.logLines(reverbLine(QStringLiteral("\x1B[31mError parsing message: ")))
                      .filter(QStringLiteral(" — raw: ") + frame)
                      .size(),
                  1)
            << frame.toStdString();
    }
    EXPECT_TRUE(h.service->isConnected());
    EXPECT_FALSE(h.service->socketId().isEmpty());

    h.backend.pushEvent(channel, QStringLiteral("Ping"), QJsonObject{{"n", 1}});
    ASSERT_TRUE(SocketHarness::spin([&] { return received.size() == 1; }));
    EXPECT_EQ(received.first().toObject().value("n").toInt(), 1);
}

TEST_F(ReverbConnectionTest, AHandshakeWithoutSocketIdConnectsButDefersChannels) {
    ASSERT_TRUE(h.connect());
    h.backend.pusher().sendRawFrame(
        QStringLiteral(R"({"event":"pusher:connection_established","data":"{}"})"));
    ASSERT_TRUE(SocketHarness::spin([&] { return h.service->socketId().isEmpty(); }));
    EXPECT_TRUE(h.service->isConnected());

    const QString channel = SocketChannels::privateUser(QStringLiteral("7"));
    h.subscribe(channel, {});
    EXPECT_EQ(h.countLog(reverbLine(QStringLiteral("Deferring subscribe to ") + channel +
                                    QStringLiteral(" — not connected"))),
              1);
    EXPECT_FALSE(h.service->sendClientEvent(channel, {}, QStringLiteral("client-x")));

    // The next real handshake opens it.
    h.backend.dropAllConnections();
    ASSERT_TRUE(SocketHarness::spin([&] { return h.service->hasPendingReconnect(); }));
    h.time.advance(2000);
    EXPECT_TRUE(h.waitConfirmed(channel));
}

TEST_F(ReverbConnectionTest, DisposeEndsEverythingForGood) {
    int emitted = 0;
    ReverbStreamSubscription listening = h.service->onConnected([&] { ++emitted; });
    ASSERT_TRUE(h.connect());
    ASSERT_EQ(emitted, 1);
    h.subscribe(QStringLiteral("public-updates"), {});

    TaskResult<void> disposing(h.service->dispose());
    ASSERT_TRUE(SocketHarness::spin([&] { return disposing.isDone(); }));
    EXPECT_TRUE(h.service->isDisposed());
    EXPECT_TRUE(h.service->activeChannels().isEmpty());
    EXPECT_EQ(h.service->subscriberCount(QStringLiteral("public-updates")), 0);
    EXPECT_EQ(h.countLog(reverbLine(QStringLiteral("Disposed"))), 1);
    EXPECT_TRUE(SocketHarness::spin([&] { return h.time.pendingTimers() == 0; }));

    TaskResult<void> connecting(h.service->connect());
    ASSERT_TRUE(connecting.isDone());
    EXPECT_FALSE(connecting.hasFailed());
    EXPECT_EQ(h.countLog(reverbLine(QStringLiteral("Cannot connect — service disposed"))), 1);
    EXPECT_FALSE(h.service->onConnected([] {}).isActive());
    TaskResult<void> again(h.service->dispose());
    EXPECT_TRUE(again.isDone());
    EXPECT_EQ(h.countLog(reverbLine(QStringLiteral("Disposed"))), 1);
    EXPECT_EQ(emitted, 1);
}

TEST_F(ReverbConnectionTest, AServiceDroppedWhileConnectedClosesItsSocketQuietly) {
    auto service = ReverbService::create(
        h.auth, [] { return true; }, h.time);
    ASSERT_TRUE(h.connect(service));
    h.subscribe(QStringLiteral("public-updates"), {}, service);
    ASSERT_TRUE(h.waitConfirmed(QStringLiteral("public-updates"), service));
    h.log.lines.clear();
    service.reset();
    EXPECT_TRUE(SocketHarness::spin([&] { return h.backend.connectionCount() == 0; }));
    EXPECT_TRUE(h.log.lines.isEmpty());
    EXPECT_TRUE(SocketHarness::spin([&] { return h.time.pendingTimers() == 0; }));
}
