/*
 * Exercises the Reverb socket client from both ends: what the service does locally, and which
 * frames and authorisation requests a fake backend receives. The channel tests share a fixture
 * that starts each one connected; they subscribe, wait for confirmation, then push events or cut
 * the connection. Network steps are awaited by spinning on a condition, while retry and reconnect
 * delays run on virtual time that the test moves forward. Later tests skip the network, feeding
 * raw frames straight into the service or driving ChannelSubscriptionSlot with a controlled open
 * step. Small table tests cover channel names and payload decoding.
 */
#include "socket_harness.h"

#include "core/socket/channel_subscription_slot.h"
#include "core/socket/socket_channels.h"
#include "core/socket/socket_payload.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMap>
#include <QPointer>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <utility>

namespace {

const QString tag = QStringLiteral("[ReverbService] ");
const QString authPath = QStringLiteral("/broadcast/auth");

QString line(const QString& text) {
    return tag + text;
}

// What the event lines of the log say was dispatched, as "event on channel" with its count:
// a burst reads "Events: N — k × event on channel, …", a lone event "Event: event on channel".
QMap<QString, int> loggedEvents(const QStringList& lines) {
    const QString one = line(QStringLiteral("\x1B[32mEvent: "));
    const QString many = line(QStringLiteral("\x1B[32mEvents: "));
    const QString reset = QStringLiteral("\x1B[0m");
    QMap<QString, int> seen;
    for (const QString& text : lines) {
        // Event lines close with the colour reset code. Other output is passed over, and the code
        // is cut off below so that it does not stick to the last channel name.
        if (!text.endsWith(reset)) {
            continue;
        }
        const QString body = text.chopped(reset.size());
        if (body.startsWith(one)) {
            seen[body.mid(one.size())] += 1;
        } else if (body.startsWith(many)) {
            // The separator is three characters long, a dash and two spaces, hence the + 3.
            // Entries are split at a comma and a space, so an event or channel name must not
            // contain that pair.
            const QString list = body.mid(body.indexOf(QStringLiteral(" — ")) + 3);
            for (const QString& entry : list.split(QStringLiteral(", "))) {
                // For "3 × NewMessage on private-a" times is 1: the text left of it gives 3 and
                // the text from position 4 is the key. Adding instead of assigning joins the
                // counts when one burst was spread over several lines.
                const qsizetype times = entry.indexOf(QStringLiteral(" × "));
                seen[entry.mid(times + 3)] += entry.left(times).toInt();
            }
        }
    }
    return seen;
}

// GoogleTest builds a new fixture object for each test, so each has its own harness. A fatal
// failure in SetUp keeps the test body from running without a connection.
class ReverbChannelsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(h.connect()); }

    // Frames of `event` the server received for `channel`.
    int framesFor(const QString& event, const QString& channel) {
        int count = 0;
        // The channel is read from the frame's data object, where the subscribe and unsubscribe
        // frames counted here carry it.
        for (const FakePusherFrame& frame : h.backend.pusher().framesWithEvent(event)) {
            if (frame.data().toObject().value("channel").toString() == channel) {
                ++count;
            }
        }
        return count;
    }
    int authRequests() { return int(h.backend.requestsTo(authPath, "POST").size()); }

    SocketHarness h;
};

} // namespace

// Subscribing counts owners per channel name. The second subscribe does not wait for the first to
// be confirmed, yet one pusher:subscribe frame goes out and the count becomes 2. The first release
// leaves 1 and keeps the channel; the one that reaches 0 closes it.
TEST_F(ReverbChannelsTest, OwnersShareAChannelUntilTheLastOneReleasesIt) {
    const QString channel = QStringLiteral("updates");
    TaskResult<void> first(h.service->subscribe(channel));
    TaskResult<void> second(h.service->subscribe(channel));
    ASSERT_TRUE(h.waitConfirmed(channel));
    EXPECT_EQ(framesFor(QStringLiteral("pusher:subscribe"), channel), 1);
    EXPECT_EQ(h.service->subscriberCount(channel), 2);
    EXPECT_EQ(h.countLog(line(QStringLiteral("Reusing channel updates (subscribers: 2)"))), 1);

    h.service->unsubscribe(channel);
    EXPECT_EQ(
        h.countLog(line(QStringLiteral("Released updates (subscribers left: 1) — kept alive"))), 1);
    EXPECT_TRUE(h.service->isChannelConfirmed(channel));

    h.service->unsubscribe(channel);
    // Local state is dropped at once, while the server learns of it from a frame and has to be
    // waited for.
    EXPECT_FALSE(h.service->isChannelActive(channel));
    EXPECT_FALSE(h.service->isChannelConfirmed(channel));
    ASSERT_TRUE(SocketHarness::spin([&] { return !h.backend.isSubscribed(channel); }));
    EXPECT_EQ(framesFor(QStringLiteral("pusher:unsubscribe"), channel), 1);
    EXPECT_EQ(h.countLog(line(QStringLiteral("Unsubscribed from: updates"))), 1);

    // A channel nobody held is still told to the server, so stray state is cleared there too.
    h.service->unsubscribe(QStringLiteral("never-held"));
    EXPECT_TRUE(SocketHarness::spin([&] {
        return framesFor(QStringLiteral("pusher:unsubscribe"), QStringLiteral("never-held")) == 1;
    }));
}

TEST_F(ReverbChannelsTest, APrivateChannelIsAuthorisedThroughTheApiAndDeliversEvents) {
    const QString channel = SocketChannels::privateUser(QStringLiteral("7"));
    QList<QJsonValue> received;
    const ReverbChannelSubscription subscription = h.subscribe(
        channel, {{QStringLiteral("NewMessage"), [&](const QJsonValue& v) { received << v; }}});
    ASSERT_TRUE(subscription.isValid());
    ASSERT_TRUE(h.waitConfirmed(channel));

    const QList<FakeHttpRequest> requests = h.backend.requestsTo(authPath, "POST");
    ASSERT_EQ(requests.size(), 1);
    // Comparing whole objects also rules out extra fields. The socket id has to be the service's
    // current one because the authorisation is issued for that connection.
    EXPECT_EQ(requests.first().jsonObject(),
              (QJsonObject{{"socket_id", h.service->socketId()}, {"channel_name", channel}}));
    EXPECT_EQ(requests.first().bearerToken(), QString::fromLatin1(SocketHarness::token));
    EXPECT_EQ(requests.first().header("X-API-KEY"), QByteArray(SocketHarness::apiKey));
    EXPECT_EQ(h.countLog(QStringLiteral("[ReverbAuthService] Authorizing channel: ") + channel +
                         QStringLiteral(", socketId: ") + h.service->socketId()),
              1);

    // Three cases go out: an object for the bound event, a text that is not JSON and must arrive
    // as a string, and an event without a handler. Frames on one connection keep their order, so
    // received holds the object first.
    h.backend.pushEvent(channel, QStringLiteral("NewMessage"), QJsonObject{{"id", 5}});
    h.backend.pushEvent(channel, QStringLiteral("NewMessage"), QStringLiteral("plain words"));
    h.backend.pushEvent(channel, QStringLiteral("Other"), QJsonObject{{"id", 6}});
    ASSERT_TRUE(SocketHarness::spin([&] { return received.size() == 2; }));
    EXPECT_EQ(received.at(0), QJsonValue(QJsonObject{{"id", 5}}));
    EXPECT_EQ(received.at(1), QJsonValue(QStringLiteral("plain words")));
    // Every event is logged, the unbound one too, in one line per burst.
    const QMap<QString, int> expected{{QStringLiteral("NewMessage on ") + channel, 2},
                                      {QStringLiteral("Other on ") + channel, 1}};
    // Spun rather than read at once because the lines are written later than the handlers run.
    // Comparing the summed map makes the result independent of how the pushes fall into turns: one
    // line with 2 and 1, or several shorter ones.
    EXPECT_TRUE(SocketHarness::spin([&] { return loggedEvents(h.log.lines) == expected; }))
        << h.log.lines.join(u'\n').toStdString();
}

// Two services join the same presence channel as two devices. The sender binds no handler and the
// receiver binds client-typing, so the single entry in typing has come through the server.
TEST_F(ReverbChannelsTest, ClientEventsOnAPresenceChannelReachTheOtherDevice) {
    h.backend.setPresenceUser(7, QJsonObject{{"name", "Ada"}});
    const QString channel = SocketChannels::presenceChat(QStringLiteral("team-room"));
    const std::shared_ptr<ReverbService> other = h.makeService();
    ASSERT_TRUE(h.connect(other));
    QList<QJsonValue> typing;
    h.subscribe(channel, {});
    h.subscribe(channel,
                {{QStringLiteral("client-typing"), [&](const QJsonValue& v) { typing << v; }}},
                other);
    ASSERT_TRUE(h.waitConfirmed(channel));
    ASSERT_TRUE(h.waitConfirmed(channel, other));

    EXPECT_TRUE(h.service->sendClientEvent(channel, QJsonObject{{"typing", true}},
                                           QStringLiteral("client-typing")));
    ASSERT_TRUE(SocketHarness::spin([&] { return typing.size() == 1; }));
    EXPECT_EQ(typing.first(), QJsonValue(QJsonObject{{"typing", true}}));
    ASSERT_EQ(h.backend.clientEvents().size(), 1);
    EXPECT_EQ(h.backend.clientEvents().first().event, QStringLiteral("client-typing"));
    // The log line is compared in full, so the key order of the printed JSON, event then channel
    // then data, is part of the check.
    EXPECT_EQ(h.logLines(line(QStringLiteral("\x1B[35m→ Client Emit Event: "))),
              QStringList{line(QStringLiteral("\x1B[35m→ Client Emit Event: "
                                              "{\"event\":\"client-typing\",\"channel\":\"") +
                               channel + QStringLiteral("\",\"data\":{\"typing\":true}}\x1B[0m"))});
}

// Handlers come in two forms: data alone, or data with an optional sender id. Both are bound to
// the same event here, so one frame has to reach both.
TEST_F(ReverbChannelsTest, TheSenderFormOfAHandlerGetsTheUserIdTheServerPutOnTheFrame) {
    h.backend.setPresenceUser(7, QJsonObject{{"name", "Ada"}});
    const QString channel = SocketChannels::presenceChat(QStringLiteral("team-room"));
    const std::shared_ptr<ReverbService> other = h.makeService();
    ASSERT_TRUE(h.connect(other));
    QList<std::optional<QString>> senders;
    QList<QJsonValue> dataOnly;
    h.subscribe(channel, {});
    h.subscribe(
        channel,
        {{QStringLiteral("client-typing"),
          [&](const QJsonValue&, const std::optional<QString>& sender) { senders << sender; }},
         {QStringLiteral("client-typing"), [&](const QJsonValue& v) { dataOnly << v; }}},
        other);
    ASSERT_TRUE(h.waitConfirmed(channel));
    ASSERT_TRUE(h.waitConfirmed(channel, other));

    // The payload claims someone else; the frame says who sent it.
    ASSERT_TRUE(h.service->sendClientEvent(channel, QJsonObject{{"user_id", "99"}},
                                           QStringLiteral("client-typing")));
    ASSERT_TRUE(SocketHarness::spin([&] { return senders.size() == 1; }));
    // The id comes as the text "7" although the presence user was set with the number 7. The 99
    // inside the payload is passed on as ordinary data and does not count as the sender.
    EXPECT_EQ(senders.first(), std::optional<QString>(QStringLiteral("7")));
    // No second wait is needed: both handlers are called while the same frame is handled.
    ASSERT_EQ(dataOnly.size(), 1);
    EXPECT_EQ(dataOnly.first(), QJsonValue(QJsonObject{{"user_id", "99"}}));

    // Frames the server writes itself, or with odd ids, name no sender.
    const struct {
        // Raw JSON text for the user_id field. A null pointer leaves the field out of the frame
        // altogether, which differs from the row that sends a JSON null.
        const char* userIdJson;
        std::optional<QString> sender;
    } rows[] = {
        {nullptr, std::nullopt}, {"\"12\"", QStringLiteral("12")}, {"12", QStringLiteral("12")},
        {"1.5", std::nullopt},   {"true", std::nullopt},           {"null", std::nullopt},
        {"{}", std::nullopt},
    };
    // A string and a whole number both give "12", while 1.5, true, null and {} give no sender. The
    // handler still has to run for each of them.
    for (const auto& row : rows) {
        // Clearing makes the size check below wait for this row's frame and not pass on the entry
        // of the row before.
        senders.clear();
        // The frame is put together as text so that user_id can take shapes the normal sending
        // path would not produce. The closing brace is added on sending, after the optional field.
        QString frame = QStringLiteral("{\"event\":\"client-typing\",\"channel\":\"") + channel +
                        QStringLiteral("\",\"data\":\"{}\"");
        if (row.userIdJson) {
            frame += QStringLiteral(",\"user_id\":") + QString::fromLatin1(row.userIdJson);
        }
        h.backend.pusher().sendRawFrame(frame + u'}');
        ASSERT_TRUE(SocketHarness::spin([&] { return senders.size() == 1; }))
            << (row.userIdJson ? row.userIdJson : "absent");
        EXPECT_EQ(senders.first(), row.sender) << (row.userIdJson ? row.userIdJson : "absent");
    }
}

// Each refusal returns false, logs exactly one line and sends nothing. The first row breaks
// several rules, and the public channel in the second is not subscribed either, so the logged
// lines also fix the order of the checks: event name, kind of channel, then confirmation.
TEST_F(ReverbChannelsTest, ClientEventsAreRefusedUnlessEveryRuleHolds) {
    const QString confirmed = SocketChannels::privateUser(QStringLiteral("7"));
    h.subscribe(confirmed, {});
    ASSERT_TRUE(h.waitConfirmed(confirmed));
    // Never subscribed, but private, so with a proper event name the one rule it breaks while
    // connected is confirmation.
    const QString unconfirmed = SocketChannels::privateUser(QStringLiteral("8"));
    const QString publicChannel = QStringLiteral("updates");

    struct Case {
        QString channel;
        QString event;
        QString logged;
    };
    const Case cases[] = {
        // The event name is checked before anything else.
        {publicChannel, QStringLiteral("typing"),
         QStringLiteral("Refusing non-client- event \"typing\" as a client event")},
        {publicChannel, QStringLiteral("client-typing"),
         QStringLiteral("Refusing client event on non-private/presence \"updates\"")},
        {unconfirmed, QStringLiteral("client-typing"),
         QStringLiteral("Cannot send client event \"client-typing\" — channel \"") + unconfirmed +
             QStringLiteral("\" not confirmed")},
    };
    for (const Case& c : cases) {
        h.log.lines.clear();
        EXPECT_FALSE(h.service->sendClientEvent(c.channel, {}, c.event));
        EXPECT_EQ(h.log.lines, QStringList{line(c.logged)}) << c.logged.toStdString();
    }

    TaskResult<void> disconnecting(h.service->disconnect());
    ASSERT_TRUE(SocketHarness::spin([&] { return disconnecting.isDone(); }));
    h.log.lines.clear();
    // This channel was confirmed before the disconnect, and the refusal names the lost connection,
    // not the channel.
    EXPECT_FALSE(h.service->sendClientEvent(confirmed, {}, QStringLiteral("client-typing")));
    EXPECT_EQ(h.log.lines, QStringList{line(QStringLiteral(
                               "Cannot send client event \"client-typing\" — not connected"))});
    // The condition stays false on purpose: the event loop keeps running for a while, so that a
    // frame sent by mistake could arrive before the list is read.
    SocketHarness::spin([] { return false; }, 50);
    EXPECT_TRUE(h.backend.clientEvents().isEmpty());
}

// One first attempt and five retries make six requests. The waits double from 2 to 16 seconds and
// the last is 30, not 32. After that nothing is scheduled, but the channel stays active, which is
// what lets the next connection open it again.
TEST_F(ReverbChannelsTest, AFailingAuthorisationIsRetriedFiveTimesThenGivenUpUntilReconnect) {
    h.backend.setBroadcastAuthEnabled(false);
    const QString channel = SocketChannels::privateUser(QStringLiteral("7"));
    h.subscribe(channel, {});
    const auto retryLine = [&](int n, int seconds) {
        return line(QStringLiteral("Auth retry %1 for %2 in %3s").arg(n).arg(channel).arg(seconds));
    };
    // The retry line shows that the failed reply has been handled. Advancing the clock before that
    // would move time past a timer that does not exist yet.
    ASSERT_TRUE(SocketHarness::spin([&] { return h.countLog(retryLine(1, 2)) == 1; }));
    EXPECT_EQ(authRequests(), 1);
    EXPECT_EQ(h.logLines(QStringLiteral("[ReverbAuthService] Auth failed: ")).size(), 1);

    const int delays[] = {2, 4, 8, 16, 30};
    for (int n = 1; n <= 5; ++n) {
        // Stops one millisecond short of the retry. For n = 3 the clock moves 7999 and the count
        // must still be 3; the single millisecond after it starts the next attempt.
        h.advance(delays[n - 1] * 1000 - 1);
        EXPECT_EQ(authRequests(), n);
        h.advance(1);
        // After the fifth retry there is no next delay: delays[5] would lie past the end of the
        // array, and the give-up line is expected in place of another retry line.
        if (n < 5) {
            ASSERT_TRUE(
                SocketHarness::spin([&] { return h.countLog(retryLine(n + 1, delays[n])) == 1; }));
        }
    }
    const QString givenUp =
        line(QStringLiteral("Giving up auth for ") + channel + QStringLiteral(" until reconnect"));
    ASSERT_TRUE(SocketHarness::spin([&] { return h.countLog(givenUp) == 1; }));
    EXPECT_EQ(authRequests(), 6);
    EXPECT_FALSE(h.service->hasPendingChannelRetry(channel));
    EXPECT_TRUE(h.service->isChannelActive(channel));

    // A new connection starts again from the first attempt, now with success.
    h.backend.setBroadcastAuthEnabled(true);
    h.backend.dropAllConnections();
    ASSERT_TRUE(SocketHarness::spin([&] { return h.service->hasPendingReconnect(); }));
    // Moves virtual time far enough for the waiting reconnect to run. This has to follow the wait
    // for hasPendingReconnect, or there would be no timer to fire.
    h.time.advance(2000);
    ASSERT_TRUE(h.waitConfirmed(channel));
    // Six requests from the first connection plus one for the new connection, which succeeds at
    // once.
    EXPECT_EQ(authRequests(), 7);
}

TEST_F(ReverbChannelsTest, ConfirmationListenersHearTheirChannelAfterEveryHandshake) {
    const QString channel = SocketChannels::privateUser(QStringLiteral("7"));
    const QString other = SocketChannels::privateUser(QStringLiteral("8"));
    int confirmed = 0;
    bool couldSend = false;
    // Registered before the channel is subscribed, and before another channel is confirmed, which
    // must not call it. The send inside works only if the channel is already marked confirmed when
    // listeners run, because sendClientEvent refuses unconfirmed channels.
    ReverbStreamSubscription listener = h.service->onChannelConfirmed(channel, [&] {
        ++confirmed;
        couldSend = h.service->sendClientEvent(channel, QJsonObject{{"ping", 1}},
                                               QStringLiteral("client-probe"));
    });
    h.subscribe(other, {});
    ASSERT_TRUE(h.waitConfirmed(other));
    h.subscribe(channel, {});
    ASSERT_TRUE(h.waitConfirmed(channel));
    EXPECT_EQ(confirmed, 1);
    EXPECT_TRUE(couldSend) << "a whisper can go out from the listener";

    h.backend.dropAllConnections();
    ASSERT_TRUE(SocketHarness::spin([&] { return h.service->hasPendingReconnect(); }));
    h.time.advance(2000);
    ASSERT_TRUE(h.waitConfirmed(channel));
    EXPECT_EQ(confirmed, 2);

    // The channel is confirmed a third time after this, but the count has to stay at 2.
    listener.cancel();
    h.backend.dropAllConnections();
    ASSERT_TRUE(SocketHarness::spin([&] { return h.service->hasPendingReconnect(); }));
    h.time.advance(2000);
    ASSERT_TRUE(h.waitConfirmed(channel));
    EXPECT_EQ(confirmed, 2);
}

TEST_F(ReverbChannelsTest, AuthorisationRepliesWithoutAValidAuthFailTheAttempt) {
    // These are sent with status 200, so the body alone decides: auth missing, auth a number, an
    // array in place of the object, and an auth string spoiled by a numeric channel_data.
    const QJsonValue replies[] = {
        QJsonObject{},
        QJsonObject{{"auth", 5}},
        QJsonArray{QStringLiteral("auth")},
        QJsonObject{{"auth", "app:sig"}, {"channel_data", 5}},
    };
    int n = 0;
    for (const QJsonValue& reply : replies) {
        // A new channel for each reply, private users 1 to 4, keeps the log and frame counts of
        // the rows apart, even while earlier channels still have a retry waiting.
        const QString channel = SocketChannels::privateUser(QString::number(++n));
        h.backend.onJson("POST", authPath, 200, reply);
        h.subscribe(channel, {});
        EXPECT_TRUE(SocketHarness::spin([&] { return h.service->hasPendingChannelRetry(channel); }))
            << QJsonDocument::fromVariant(reply.toVariant()).toJson().toStdString();
        EXPECT_EQ(h.countLog(line(QStringLiteral("Auth failed for: ") + channel)), 1);
        // Without a usable auth no subscribe frame may go out. The failure stays with the channel:
        // the connection is still up after the loop.
        EXPECT_EQ(framesFor(QStringLiteral("pusher:subscribe"), channel), 0);
    }
    EXPECT_TRUE(h.service->isConnected());
}

TEST_F(ReverbChannelsTest, AChannelReleasedWhileAuthorisingSendsNoSubscribe) {
    // Holds the server's answer back until the test sends it. QPointer turns null if the responder
    // is deleted, so the wait below ends only with a responder that still exists.
    QPointer<FakeHttpResponder> pending;
    h.backend.onDeferred(
        "POST", authPath,
        [&](const FakeHttpRequest&, FakeHttpResponder* responder) { pending = responder; });
    const QString channel = SocketChannels::meetingMinute(QStringLiteral("42"));
    TaskResult<void> subscribing(h.service->subscribe(channel));
    ASSERT_TRUE(SocketHarness::spin([&] { return !pending.isNull(); }));
    // The request is already at the server here, so the release falls between asking and being
    // answered. The reply sent next carries a proper authorisation, which leaves the release as
    // the one reason for not subscribing.
    h.service->unsubscribe(channel);

    pending->send(FakeHttpReply::json(
        200, QJsonObject{{"auth", h.backend.authToken(h.service->socketId(), channel)}}));
    // The subscribe task has to finish even though its channel is gone, or a caller awaiting it
    // would hang.
    ASSERT_TRUE(SocketHarness::spin([&] { return subscribing.isDone(); }));
    EXPECT_EQ(h.countLog(line(QStringLiteral("Dropping stale subscribe for: ") + channel)), 1);
    // Leaves time for a wrongly sent subscribe frame to show up before the count is taken as
    // final.
    SocketHarness::spin([] { return false; }, 50);
    EXPECT_EQ(framesFor(QStringLiteral("pusher:subscribe"), channel), 0);
    EXPECT_FALSE(h.backend.isSubscribed(channel));
}

TEST_F(ReverbChannelsTest, EveryChannelIsReopenedWithFreshAuthorisationAfterAReconnect) {
    const QString privateChannel = SocketChannels::privateUser(QStringLiteral("7"));
    const QString publicChannel = QStringLiteral("updates");
    QList<QJsonValue> received;
    h.subscribe(privateChannel,
                {{QStringLiteral("Ping"), [&](const QJsonValue& v) { received << v; }}});
    h.subscribe(publicChannel, {});
    ASSERT_TRUE(h.waitConfirmed(privateChannel));
    // Kept to show that the second authorisation is made for the new socket id. In the Pusher
    // protocol the signature covers the socket id, so one made for the old connection is of no use
    // on the new one.
    const QString firstSocket = h.service->socketId();

    h.backend.dropAllConnections(/*abrupt=*/true);
    ASSERT_TRUE(SocketHarness::spin([&] { return h.service->hasPendingReconnect(); }));
    // Confirmation belongs to one connection, so it is gone while the reconnect is still waiting.
    EXPECT_FALSE(h.service->isChannelConfirmed(privateChannel));
    h.time.advance(2000);
    ASSERT_TRUE(h.waitConfirmed(privateChannel));
    ASSERT_TRUE(h.waitConfirmed(publicChannel));
    EXPECT_EQ(h.countLog(line(QStringLiteral("Re-opening 2 channel(s) after connect"))), 1);

    const QList<FakeHttpRequest> requests = h.backend.requestsTo(authPath, "POST");
    // Two requests for two connections: the public channel needs no authorisation and adds none.
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests.at(0).jsonObject().value("socket_id").toString(), firstSocket);
    EXPECT_EQ(requests.at(1).jsonObject().value("socket_id").toString(), h.service->socketId());
    EXPECT_NE(firstSocket, h.service->socketId());

    // The handler was bound once, before the drop, and must still be attached to the reopened
    // channel.
    h.backend.pushEvent(privateChannel, QStringLiteral("Ping"), QJsonObject{{"after", true}});
    EXPECT_TRUE(SocketHarness::spin([&] { return received.size() == 1; }));
}

TEST_F(ReverbChannelsTest, CallbacksRunInBindingOrderAndOneThrowingDoesNotStopTheNext) {
    const QString channel = QStringLiteral("updates");
    h.subscribe(channel, {});
    ASSERT_TRUE(h.waitConfirmed(channel));
    QStringList calls;
    const ReverbEventHandler throwing = [&](const QJsonValue&) {
        calls << QStringLiteral("throwing");
        throw std::runtime_error("boom");
    };
    const ReverbEventHandler twice = [&](const QJsonValue&) { calls << QStringLiteral("twice"); };
    // Declared before it is assigned because the lambda captures the variable by reference and
    // hands it to unbind. The variable therefore has to live as long as the handler can be called.
    ReverbEventHandler selfRemoving;
    // Removes its own binding in the middle of a dispatch. The callback bound after it must still
    // run, so the walk over the handlers may not lose its place when the list shrinks.
    selfRemoving = [&](const QJsonValue&) {
        calls << QStringLiteral("once");
        h.service->unbind(channel, QStringLiteral("Ping"), selfRemoving);
    };
    // The same callback may be bound more than once and then runs once per binding, each at its
    // own place in the order.
    h.service->bindOnly(channel, {{QStringLiteral("Ping"), throwing},
                                  {QStringLiteral("Ping"), twice},
                                  {QStringLiteral("Ping"), selfRemoving},
                                  {QStringLiteral("Ping"), twice}});

    h.backend.pushEvent(channel, QStringLiteral("Ping"), QJsonObject());
    ASSERT_TRUE(SocketHarness::spin([&] { return calls.size() == 4; }));
    EXPECT_EQ(calls, (QStringList{"throwing", "twice", "once", "twice"}));
    EXPECT_EQ(h.countLog(line(QStringLiteral("Callback error for Ping: boom"))), 1);

    // Unbinding one callback removes its first binding only.
    h.service->unbind(channel, QStringLiteral("Ping"), twice);
    calls.clear();
    h.backend.pushEvent(channel, QStringLiteral("Ping"), QJsonObject());
    ASSERT_TRUE(SocketHarness::spin([&] { return calls.size() == 2; }));
    EXPECT_EQ(calls, (QStringList{"throwing", "twice"}));

    // Without a handler argument, all bindings of the event go, whatever callback they hold.
    h.service->unbind(channel, QStringLiteral("Ping"));
    EXPECT_EQ(h.service->handlerCount(channel, QStringLiteral("Ping")), 0);
}

TEST_F(ReverbChannelsTest, HandlesReleaseTheirOwnHandlersAndTheChannelOnce) {
    const QString channel = SocketChannels::privateUser(QStringLiteral("7"));
    int owner = 0;
    int observer = 0;
    // subscribe makes this handle an owner of the channel, while bindOnly below just adds a
    // handler. That is why the subscriber count is 1 with two handlers bound.
    const ReverbChannelSubscription owning =
        h.subscribe(channel, {{QStringLiteral("Ping"), [&](const QJsonValue&) { ++owner; }}});
    const ReverbChannelSubscription watching = h.service->bindOnly(
        channel, {{QStringLiteral("Ping"), [&](const QJsonValue&) { ++observer; }}});
    ASSERT_TRUE(h.waitConfirmed(channel));
    EXPECT_EQ(h.service->subscriberCount(channel), 1);
    EXPECT_EQ(h.service->handlerCount(channel, QStringLiteral("Ping")), 2);

    // With false, only the handler of this handle is removed and the channel is left to its owner.
    watching.dispose(/*unsubscribeChannel=*/false);
    EXPECT_TRUE(h.service->isChannelConfirmed(channel));
    EXPECT_EQ(h.service->handlerCount(channel, QStringLiteral("Ping")), 1);
    h.backend.pushEvent(channel, QStringLiteral("Ping"), QJsonObject());
    ASSERT_TRUE(SocketHarness::spin([&] { return owner == 1; }));
    EXPECT_EQ(observer, 0);

    // Copies share one state, so disposing of the second does nothing more: a single unsubscribe
    // frame is sent, and the copy reports itself disposed.
    const ReverbChannelSubscription copy = owning;
    owning.dispose();
    copy.dispose();
    EXPECT_TRUE(copy.isDisposed());
    EXPECT_FALSE(h.service->isChannelActive(channel));
    ASSERT_TRUE(SocketHarness::spin([&] { return !h.backend.isSubscribed(channel); }));
    EXPECT_EQ(framesFor(QStringLiteral("pusher:unsubscribe"), channel), 1);
}

// The receive path, reached the way the socket reaches it.
class ReverbServiceProbe {
public:
    // Hands the raw text to onMessage, so tests can run without a socket and decide exactly which
    // frames fall into one turn of the event loop.
    static void receive(ReverbService& service, const QString& raw) { service.onMessage(raw); }

    // Result of reading one frame: error is empty on success, and the tests look at frame only
    // then.
    struct Read {
        QJsonObject frame;
        std::optional<QString> error;
    };
    static Read read(const QString& raw) {
        Read read;
        read.error = ReverbService::readFrameObject(raw, read.frame);
        return read;
    }
};

namespace {

// data is itself JSON text inside a string, the way the Pusher protocol sends event payloads.
QString eventFrame(const QString& event, const QString& channel) {
    return QString::fromUtf8(
        QJsonDocument(QJsonObject{{"event", event}, {"channel", channel}, {"data", "{\"id\":1}"}})
            .toJson(QJsonDocument::Compact));
}

// The optional s catches both the lone and the burst form. Anchoring at the start, with the colour
// code, keeps out other lines that merely mention events.
QStringList eventLines(const DevLogCapture& log) {
    return log.lines.filter(
        QRegularExpression(QStringLiteral("^\\[ReverbService\\] \x1B\\[32mEvents?: ")));
}

// A service fed by hand, without a connection. Members are destroyed in reverse order, so the
// service goes first, while the clock it was given and the log capture still exist; keep it
// declared last.
struct EventLogFixture {
    DevLogCapture log;
    VirtualTimeSource time;
    std::shared_ptr<ReverbService> service = ReverbService::create(
        nullptr, [] { return true; }, time);

    void receive(const QString& event, const QString& channel) {
        ReverbServiceProbe::receive(*service, eventFrame(event, channel));
    }
};

} // namespace

// Frames are read as the JSON parser reads them, whichever way the reading goes: the
// same object with the event data as its text, or the same error.
TEST(ReverbFrameReadingTest, AFrameReadsAsTheJsonParserReadsIt) {
    const QString usual = eventFrame(QStringLiteral("NewMessage"), QStringLiteral("private-a"));
    // The rows sit where a shortcut around the parser could differ from it: escapes and
    // surrogates, lone or paired, a data key nested in another object or spelled with an escape,
    // two data keys, data that is no string, and odd spacing. The broken rows fail at different
    // places, so the reported error has to agree as well.
    const QStringList frames{
        usual,
        QStringLiteral(R"({"event":"E","data":"{\"t\":\"caf\\u00e9 \\ud83d\\ude00 \\u65E5\"}"})"),
        QStringLiteral(R"({"event":"E","data":"q\" b\\ s\/ \b\f\n\r\t end"})"),
        QStringLiteral(R"({"event":"E","data":"\\u0000 and \\ud800 alone"})"),
        QStringLiteral(R"({"event":"E","data":"\u00e9 \ud83d\ude00 \u0000 \uD800 lone"})"),
        QStringLiteral(R"({"event":"E","data":"{\"t\":\"café 日本 😀\"}"})"),
        QStringLiteral(R"({"event":"E","data":""})"),
        QStringLiteral(R"({"event":"E","data":{"socket_id":"1.2"}})"),
        QStringLiteral(R"({"event":"E","data":null,"channel":"c"})"),
        QStringLiteral(
            R"({"meta":{"data":"inner","list":["data",{"x":"}"}]},"data":"{\"a\":1}","n":-1.5e3})"),
        QStringLiteral(R"({"data":"first","event":"E","data":"second"})"),
        QStringLiteral(R"({"d\u0061ta":"escaped key","data":"plain"})"),
        QStringLiteral(
            " \n{ \"event\" : \"E\" ,\t\"data\" : \"{\\\"a\\\":[1, 2]}\" , \"user_id\": 7 }\r\n"),
        // Broken frames, in the data text or around it.
        QStringLiteral(R"({"event":"E","data":"unterminated})"),
        QStringLiteral(R"({"event":"E","data":"bad \x escape"})"),
        QStringLiteral(R"({"event":"E","data":"short \u12"})"),
        QStringLiteral("{\"event\":\"E\",\"data\":\"raw\nnewline\"}"),
        QStringLiteral(R"({"event":"E","data":"ok"} trailing)"),
        QStringLiteral(R"({"event":"E" "data":"ok"})"),
        QStringLiteral(R"({"event":tru,"data":"ok"})"),
        QStringLiteral(R"({"event":"E","data":"ok")"),
        QStringLiteral(R"({"event":"E","data":"ok",})"),
        QStringLiteral(R"(["data","ok"])"),
        QString(),
    };
    for (const QString& raw : frames) {
        SCOPED_TRACE(raw.toStdString());
        QJsonParseError parseError;
        // Qt's own parser supplies the expected result, so no row needs a written answer, and
        // cases such as repeated keys are settled by whatever the parser does.
        const QJsonDocument expected = QJsonDocument::fromJson(raw.toUtf8(), &parseError);
        const ReverbServiceProbe::Read read = ReverbServiceProbe::read(raw);
        if (parseError.error != QJsonParseError::NoError) {
            EXPECT_EQ(read.error, parseError.errorString());
        } else if (!expected.isObject()) {
            // Valid JSON that is not an object, like the array row, leaves no parser error to
            // copy, so the service gives its own text.
            EXPECT_EQ(read.error, QStringLiteral("frame is not a JSON object"));
        } else {
            EXPECT_EQ(read.error, std::nullopt);
            EXPECT_EQ(read.frame, expected.object())
                << QJsonDocument(read.frame).toJson().toStdString();
        }
    }
}

TEST(ReverbEventLogTest, EventsOfOneTurnShareOneLineAndALoneEventReadsAsBefore) {
    EventLogFixture f;
    int handled = 0;
    f.service->bindOnly(QStringLiteral("private-a"),
                        {{QStringLiteral("NewMessage"), [&](const QJsonValue&) { ++handled; }}});
    // Three of the five frames are NewMessage on private-a, the one pair with a handler. The other
    // two reach no handler but still count for the log.
    for (const auto& [event, channel] : {std::pair{"NewMessage", "private-a"},
                                         {"MessageUpdated", "private-a"},
                                         {"NewMessage", "private-b"},
                                         {"NewMessage", "private-a"},
                                         {"NewMessage", "private-a"}}) {
        f.receive(QString::fromLatin1(event), QString::fromLatin1(channel));
    }
    // Handlers run as each frame comes; the line waits for the end of the turn.
    EXPECT_EQ(handled, 3);
    EXPECT_EQ(eventLines(f.log), QStringList());
    // Stands for the end of the turn: the summary is written from a posted event, which this call
    // delivers.
    QCoreApplication::sendPostedEvents();
    // The same event name on another channel is an entry of its own, and a repeated pair adds to
    // the entry it already has: 3 + 1 + 1 = 5.
    EXPECT_EQ(eventLines(f.log),
              QStringList{line(QStringLiteral("\x1B[32mEvents: 5 — 3 × NewMessage on private-a, "
                                              "1 × MessageUpdated on private-a, "
                                              "1 × NewMessage on private-b\x1B[0m"))});

    // Protocol frames are not events; a broken frame says so at once, with its text.
    ReverbServiceProbe::receive(*f.service, QStringLiteral("{\"event\":\"pusher:pong\"}"));
    ReverbServiceProbe::receive(*f.service, QStringLiteral("not json"));
    EXPECT_EQ(f.log.lines.filter(QStringLiteral("Error parsing message: ")).size(), 1);
    // No posted events have been delivered since the bad frame, so finding the error as the last
    // line shows that it was written directly.
    EXPECT_TRUE(f.log.lines.last().endsWith(QStringLiteral(" — raw: not json\x1B[0m")))
        << f.log.lines.last().toStdString();
    f.receive(QStringLiteral("MessageUpdated"), QStringLiteral("private-a"));
    QCoreApplication::sendPostedEvents();
    // A second delivery would bring out a summary that was posted twice or not cleared after it
    // was written.
    QCoreApplication::sendPostedEvents();
    // mid(1) leaves out the burst line from above. One entry remains, so neither the pong nor the
    // broken frame was logged as an event.
    EXPECT_EQ(
        eventLines(f.log).mid(1),
        QStringList{line(QStringLiteral("\x1B[32mEvent: MessageUpdated on private-a\x1B[0m"))});
}

TEST(ReverbEventLogTest, NoEventGoesUnloggedWhateverTheBurstOrTheServicesEnd) {
    struct Case {
        const char* name;
        int events;
        int kinds;
        bool endServiceInTheTurn;
    };
    // 40 events over 20 kinds give each kind a count of 2. In the second case Event0 comes twice
    // and Event1 once, and the service is destroyed before the posted events are delivered.
    for (const Case& c : {Case{"many kinds in one turn", 40, 20, false},
                          Case{"service ends before the turn is over", 3, 2, true}}) {
        SCOPED_TRACE(c.name);
        EventLogFixture f;
        QMap<QString, int> sent;
        for (int i = 0; i < c.events; ++i) {
            const QString event = QStringLiteral("Event%1").arg(i % c.kinds);
            f.receive(event, QStringLiteral("private-a"));
            sent[event + QStringLiteral(" on private-a")] += 1;
        }
        if (c.endServiceInTheTurn) {
            // The service is gone before the summary's turn comes, so the collected counts must
            // reach the log without it being alive later.
            f.service.reset();
        }
        QCoreApplication::sendPostedEvents();
        // Counts are summed over the lines, so a burst cut into several still has to add up. The
        // limit on lines is 40 / 10 + 1 = 5 for the first case and 3 / 10 + 1 = 1 for the second.
        EXPECT_EQ(loggedEvents(f.log.lines), sent) << f.log.lines.join(u'\n').toStdString();
        // Long bursts are cut into a few lines, never one per event.
        EXPECT_LE(eventLines(f.log).size(), c.events / 10 + 1);
    }
}

namespace {

// An open step that finishes when the test says so.
struct Opening {
    VirtualTimeSource time;
    int opened = 0;
    int tornDown = 0;
    // Read after the delay, so it can still decide the outcome of a step that is already under
    // way.
    bool fail = false;

    // opened rises when the step starts, and the outcome follows 100 units of virtual time later,
    // which gives the tests a window for acting while the slot is opening.
    ChannelSubscriptionSlot::OpenStep step() {
        // The captured pointer sits in the closure and not in the coroutine frame, so the closure,
        // like this object, has to exist until the task is done.
        return [this]() -> QCoro::Task<ChannelSubscriptionSlot::Teardown> {
            ++opened;
            co_await delay(time, 100);
            if (fail) {
                throw std::runtime_error("subscribe failed");
            }
            // The slot receives this callback as its means of undoing the subscription; tornDown
            // counts how often it was used.
            co_return [this] { ++tornDown; };
        };
    }
};

} // namespace

TEST(ChannelSubscriptionSlotTest, OneSubscriptionAtATimeAndNoneOutlivesItsRelease) {
    Opening o;
    ChannelSubscriptionSlot slot;
    TaskResult<bool> first(slot.acquire(o.step()));
    // Answers false at once instead of waiting for the first acquire, and its step is never
    // started, so opened stays 1.
    TaskResult<bool> second(slot.acquire(o.step()));
    ASSERT_TRUE(second.isDone());
    EXPECT_FALSE(second.get()); // still opening
    EXPECT_EQ(o.opened, 1);

    o.time.advance(100);
    ASSERT_TRUE(first.isDone());
    EXPECT_TRUE(first.get());
    EXPECT_TRUE(slot.isHeld());
    // A held slot refuses in the same way as an opening one: false, with no new step started.
    TaskResult<bool> third(slot.acquire(o.step()));
    EXPECT_FALSE(third.get()); // already held
    EXPECT_EQ(o.opened, 1);

    slot.release();
    EXPECT_EQ(o.tornDown, 1);
    EXPECT_FALSE(slot.isHeld());
    // A second release finds nothing held and must not run the teardown again.
    slot.release();
    EXPECT_EQ(o.tornDown, 1);

    // Released while opening: the late subscription is torn down at once.
    TaskResult<bool> late(slot.acquire(o.step()));
    // isOpening turns false straight away, but the step runs on. When it finishes after 100, its
    // teardown is called, tornDown goes from 1 to 2, and the acquire gives false because nothing
    // is held.
    slot.release();
    EXPECT_FALSE(slot.isOpening());
    o.time.advance(100);
    ASSERT_TRUE(late.isDone());
    EXPECT_FALSE(late.get());
    EXPECT_EQ(o.tornDown, 2);
    EXPECT_FALSE(slot.isHeld());
}

TEST(ChannelSubscriptionSlotTest, AFailedOpenFailsTheAcquireAndFreesTheSlot) {
    Opening o;
    o.fail = true;
    ChannelSubscriptionSlot slot;
    TaskResult<bool> failing(slot.acquire(o.step()));
    o.time.advance(100);
    ASSERT_TRUE(failing.isDone());
    // The exception thrown in the step comes out through the task of acquire, so the caller sees
    // why opening failed.
    EXPECT_THROW(failing.get(), std::runtime_error);
    EXPECT_FALSE(slot.isOpening());

    o.fail = false;
    // The same slot works again after the failure. Had it stayed in the opening state, this
    // acquire would have given false without running the step.
    TaskResult<bool> retry(slot.acquire(o.step()));
    o.time.advance(100);
    EXPECT_TRUE(retry.get());
}

TEST(ChannelSubscriptionSlotTest, ASlotThatGoesAwayTearsDownWhatItHolds) {
    Opening o;
    // Declared outside the block so that the acquire can still be observed after its slot is
    // destroyed.
    std::optional<TaskResult<bool>> pending;
    {
        ChannelSubscriptionSlot held;
        TaskResult<bool> acquired(held.acquire(o.step()));
        o.time.advance(100);
        ASSERT_TRUE(acquired.get());

        ChannelSubscriptionSlot opening;
        pending.emplace(opening.acquire(o.step()));
    }
    // Leaving the block tore down the finished subscription; the slot that was still opening had
    // nothing to undo yet.
    EXPECT_EQ(o.tornDown, 1);
    // The step of the destroyed slot finishes here. Its subscription is undone, making 2, and the
    // acquire answers false, so whatever runs after the delay has to know that the slot is gone.
    o.time.advance(100);
    ASSERT_TRUE(pending->isDone());
    EXPECT_FALSE(pending->get());
    EXPECT_EQ(o.tornDown, 2);
}

// The prefixes matter beyond the text: in the Pusher protocol private- and presence- mark the
// channels that need authorisation and may carry client events. A changed name would alter that as
// well as miss the server's channel.
TEST(SocketChannelsTest, ChannelNames) {
    EXPECT_EQ(SocketChannels::privateUser("12"), QStringLiteral("private-App.Models.User.12"));
    EXPECT_EQ(SocketChannels::presenceChat("abc"), QStringLiteral("presence-chat.abc"));
    EXPECT_EQ(SocketChannels::meetingMinute("9"), QStringLiteral("private-meeting-minute.9"));
    EXPECT_EQ(SocketChannels::deposit("c1"), QStringLiteral("private-deposit.c1"));
}

TEST(SocketPayloadTest, DecodeGivesObjectsAndLogsEverythingElse) {
    DevLogCapture log;
    const QJsonObject object{{"id", 1}};
    // An object and the same object written as JSON text have to decode alike.
    EXPECT_EQ(decodeSocketPayload(object, "E"), object);
    EXPECT_EQ(decodeSocketPayload(QStringLiteral(R"({"id":1})"), "E"), object);

    struct Case {
        QJsonValue payload;
        const char* type;
    };
    // Text is parsed first, and the type named in the log is that of the result: "[1]" is reported
    // as array, and text that does not parse as null, just like a real null payload.
    const Case rejected[] = {
        {QStringLiteral("not json"), "null"},
        {QStringLiteral("[1]"), "array"},
        {QJsonArray{1}, "array"},
        {42, "number"},
        {QJsonValue(), "null"},
    };
    for (const Case& c : rejected) {
        // Limits the comparison to this row, so that each rejected payload must log exactly one
        // line.
        log.lines.clear();
        EXPECT_EQ(decodeSocketPayload(c.payload, "NewMessage"), std::nullopt);
        EXPECT_EQ(log.lines,
                  QStringList{
                      QStringLiteral("SocketPayload: Unexpected socket payload for NewMessage: ") +
                      QString::fromLatin1(c.type)});
    }
}

TEST(SocketPayloadTest, MessageIdComesFromMessageIdElseIdOfTheInnerData) {
    struct Case {
        QJsonValue payload;
        std::optional<QString> expected;
    };
    // The inner data object is searched if there is one, else the payload itself, as in the row
    // where data is a string and id 3 is used. A null message_id falls through to id and gives 7,
    // but an empty one ends the search without a result. Numbers become text, 42 and 1.5 alike,
    // and a payload that is JSON text is decoded first.
    const Case cases[] = {
        {QJsonObject{{"data", QJsonObject{{"message_id", 42}}}}, QStringLiteral("42")},
        {QJsonObject{{"message_id", ""}, {"id", 7}}, std::nullopt},
        {QJsonObject{{"message_id", QJsonValue()}, {"id", 7}}, QStringLiteral("7")},
        {QJsonObject{{"id", "m-1"}}, QStringLiteral("m-1")},
        {QStringLiteral(R"({"message_id":"abc"})"), QStringLiteral("abc")},
        {QJsonObject{{"data", "not an object"}, {"id", 3}}, QStringLiteral("3")},
        {QJsonObject{{"id", 1.5}}, QStringLiteral("1.5")},
        {QJsonObject{}, std::nullopt},
        {QStringLiteral("garbage"), std::nullopt},
    };
    for (const Case& c : cases) {
        // QJsonDocument holds only an array or an object at the top, so the payload is wrapped in
        // an array for printing.
        EXPECT_EQ(socketMessageId(c.payload, "E"), c.expected)
            << QJsonDocument(QJsonArray{c.payload}).toJson().toStdString();
    }
}
