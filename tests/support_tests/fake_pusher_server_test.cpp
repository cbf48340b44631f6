/*
 * Drives a FakeBackend with real WebSocket clients and checks the Pusher protocol as they see it
 * on the wire. The fixture starts a fresh backend for each test; connectClient() and subscribe()
 * do the usual opening steps, the latter leaving the server's reply in answer_. Clients wait by
 * running the event loop, while the backend's counters, recorded frames and signal spies show the
 * same exchange from the server side. A spy has to exist before the action it counts, since it
 * sees no earlier signal.
 */
#include "fake_backend.h"
#include "pusher_test_client.h"

#include <QJsonArray>
#include <QMessageAuthenticationCode>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The backend's options and sign() share this pair; if they differed, correctly signed
// subscriptions would be refused.
constexpr char kKey[] = "key-1";
constexpr char kSecret[] = "secret-1";

// Computed here rather than through PusherAuth, so a fault there cannot hide itself.
QString sign(const QString& socketId, const QString& channel, const QString& channelData = {}) {
    // The signed text looks like "1.1:private-deposit.3", which ties a signature to one connection
    // and one channel.
    QString message = socketId + ":" + channel;
    // channel_data is signed byte for byte as sent, so the same JSON with other spacing or key
    // order would need another signature.
    if (!channelData.isEmpty()) {
        message += ":" + channelData;
    }
    // The result is "key-1:" followed by 64 lower-case hex digits.
    return QString(kKey) + ":" +
           QMessageAuthenticationCode::hash(message.toUtf8(), kSecret, QCryptographicHash::Sha256)
               .toHex();
}

class FakePusherServerTest : public ::testing::Test {
protected:
    FakePusherServerTest() : backend_(FakeBackend::Options{kKey, kSecret}) {}

    // A fatal failure in SetUp makes gtest skip the test body, so no test runs against a backend
    // that did not start.
    void SetUp() override { ASSERT_TRUE(backend_.start()) << backend_.errorString().toStdString(); }

    // A connected client, or a failed test.
    std::unique_ptr<PusherTestClient> connectClient() {
        auto client = std::make_unique<PusherTestClient>();
        client->connectTo(backend_.socketUrl(), kKey);
        // ASSERT needs a function returning void, so a failed handshake is only recorded here and
        // the caller still gets the client.
        EXPECT_FALSE(client->socketId().isEmpty());
        return client;
    }

    // Subscribes and waits for the answer (kept in answer_): true on
    // subscription_succeeded for the channel, false on pusher:error or no answer.
    bool subscribe(PusherTestClient& client, const QString& channel, const QString& auth = {},
                   const QString& channelData = {}) {
        // Taken before sending, so that replies to earlier subscribes on this client, errors
        // included, are not mistaken for the new one.
        const qsizetype before = client.frames().size();
        client.subscribe(channel, auth, channelData);
        // Without this reset, a timeout would leave the previous call's answer in place.
        answer_ = {};
        const bool answered = client.waitUntil([&] {
            for (qsizetype i = before; i < client.frames().size(); ++i) {
                const QJsonObject& frame = client.frames()[i];
                const QString event = frame.value("event").toString();
                // An error is accepted without looking at a channel, so subscribe one channel at a
                // time and let no other refusal be pending.
                if (event == "pusher:error" || (event == "pusher_internal:subscription_succeeded" &&
                                                frame.value("channel") == channel)) {
                    answer_ = frame;
                    return true;
                }
            }
            return false;
        });
        return answered && answer_.value("event") == "pusher_internal:subscription_succeeded";
    }

    // Clients and spies are locals of the test body, so they are destroyed before the fixture and
    // its backend.
    FakeBackend backend_;
    QJsonObject answer_;
};

TEST_F(FakePusherServerTest, HandshakeSendsConnectionEstablishedWithDataAsJsonText) {
    QSignalSpy connected(&backend_, &FakeBackend::clientConnected);
    PusherTestClient client;
    client.connectTo(backend_.socketUrl(), kKey);

    ASSERT_FALSE(client.frames().isEmpty());
    const QJsonObject established = client.frames().first();
    EXPECT_EQ(established.value("event"), "pusher:connection_established");
    // The payload is a string holding JSON, not a nested object, which is why frameData() parses a
    // second time.
    ASSERT_TRUE(established.value("data").isString());
    const QJsonObject data = frameData(established);
    EXPECT_TRUE(
        QRegularExpression(R"(^\d+\.\d+$)").match(data.value("socket_id").toString()).hasMatch());
    EXPECT_EQ(data.value("activity_timeout"), 30);
    EXPECT_EQ(backend_.connectionCount(), 1);
    // Fatal, because first() on an empty spy is undefined behaviour.
    ASSERT_EQ(connected.count(), 1);
    EXPECT_EQ(connected.first().first().toString(), client.socketId());

    PusherTestClient other;
    other.connectTo(backend_.socketUrl(), kKey);
    EXPECT_NE(other.socketId(), client.socketId());
    // The ids are expected in the order the clients connected.
    EXPECT_EQ(backend_.pusher().socketIds(), (QStringList{client.socketId(), other.socketId()}));
}

TEST_F(FakePusherServerTest, WrongKeyOrProtocolIsRefusedAndClosed) {
    const struct {
        const char* name;
        QString key;
        QString query;
        int code;
    } cases[] = {
        {"wrong key", "other-key", "protocol=7&client=test&version=1.0", 4001},
        {"no protocol", kKey, "client=test&version=1.0", 4007},
        {"old protocol", kKey, "protocol=5", 4007},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PusherTestClient client;
        // An empty id means refusal. The wait inside connectTo() also ends when the socket closes,
        // so a refusal does not cost the full timeout.
        EXPECT_TRUE(client.connectTo(backend_.socketUrl(), c.key, c.query).isEmpty());
        // The error frame has normally arrived during connectTo() already; the wait finds it
        // because no earlier wait took it.
        const QJsonObject error = client.waitForEvent("pusher:error");
        // Unlike the handshake's payload, error data is a real JSON object, so frameData() would
        // yield nothing here.
        EXPECT_EQ(error.value("data").toObject().value("code"), c.code);
        EXPECT_TRUE(client.waitForDisconnect());
        EXPECT_EQ(backend_.connectionCount(), 0);
    }
}

TEST_F(FakePusherServerTest, PingIsAnsweredWithPongUnlessSwitchedOff) {
    auto client = connectClient();
    client->send({{"event", "pusher:ping"}, {"data", QJsonObject()}});
    EXPECT_FALSE(client->waitForEvent("pusher:pong").isEmpty());

    backend_.setAnswerPings(false);
    client->send({{"event", "pusher:ping"}, {"data", QJsonObject()}});
    // Frames are answered in order: had the ping been answered, the pong would come first.
    EXPECT_TRUE(subscribe(*client, "news"));
    // The count covers the whole connection: the one pong belongs to the first ping.
    EXPECT_EQ(client->events().count("pusher:pong"), 1);
    // Switching answers off does not stop the recording, so both pings are listed.
    EXPECT_EQ(backend_.pusher().framesWithEvent("pusher:ping").size(), 2);
}

TEST_F(FakePusherServerTest, ServerPingsReachClientsAndPongsAreRecorded) {
    auto client = connectClient();
    backend_.pusher().pingClients();
    EXPECT_FALSE(client->waitForEvent("pusher:ping").isEmpty());
    client->send({{"event", "pusher:pong"}, {"data", QJsonObject()}});
    // The server sends nothing back for a pong, so the client has no frame to wait for and the
    // backend's record is polled instead.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return !backend_.pusher().framesWithEvent("pusher:pong").isEmpty(); }));
}

TEST_F(FakePusherServerTest, PublicAndPrivateChannelsNeedTheRightSignature) {
    auto client = connectClient();
    const QString id = client->socketId();
    QSignalSpy subscribed(&backend_, &FakeBackend::subscribed);
    QSignalSpy rejected(&backend_, &FakeBackend::subscriptionRejected);

    EXPECT_TRUE(subscribe(*client, "news"));
    EXPECT_TRUE(
        subscribe(*client, "private-App.Models.User.7", sign(id, "private-App.Models.User.7")));
    EXPECT_EQ(backend_.subscriptions(), (QStringList{"news", "private-App.Models.User.7"}));
    EXPECT_EQ(subscribed.count(), 2);

    // Each case spoils one part of the auth. section(':', 1) keeps what follows the first colon,
    // so "other key" pairs a correct hash with the wrong key, and "signature only" sends that hash
    // with no key at all.
    const struct {
        const char* name;
        QString auth;
    } wrong[] = {
        {"no auth", {}},
        {"other socket id", sign("1.1", "private-deposit.3")},
        {"other channel", sign(id, "private-deposit.4")},
        {"other key", "other-key:" + sign(id, "private-deposit.3").section(':', 1)},
        {"signature only", sign(id, "private-deposit.3").section(':', 1)},
    };
    for (const auto& c : wrong) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(subscribe(*client, "private-deposit.3", c.auth));
        EXPECT_EQ(answer_.value("data").toObject().value("code"), 4009);
        EXPECT_FALSE(backend_.isSubscribed("private-deposit.3"));
    }
    // One rejection signal per case, and none for the two accepted subscriptions above.
    EXPECT_EQ(rejected.count(), qsizetype(std::size(wrong)));
    EXPECT_EQ(rejected.first().first().toString(), "private-deposit.3");
}

TEST_F(FakePusherServerTest, PresenceChannelsTrackMembers) {
    const QString channel = "presence-chat.team";
    // Ana's user_id is a number and Bo's is text, so both forms are covered.
    const QString anaData = R"({"user_id":7,"user_info":{"name":"Ana"}})";
    const QString boData = R"({"user_id":"9","user_info":{"name":"Bo"}})";
    auto ana = connectClient();
    auto bo = connectClient();

    // The signature covers channel_data, which must name the user.
    EXPECT_FALSE(subscribe(*ana, channel, sign(ana->socketId(), channel), anaData));
    // The signature matches this time; the refusal comes from the missing user_id.
    EXPECT_FALSE(subscribe(*ana, channel, sign(ana->socketId(), channel, "{}"), "{}"));

    ASSERT_TRUE(subscribe(*ana, channel, sign(ana->socketId(), channel, anaData), anaData));
    // The numeric id 7 comes back as the text "7", both in ids and as the key in hash.
    EXPECT_EQ(frameData(answer_).value("presence").toObject(),
              (QJsonObject{{"ids", QJsonArray{"7"}},
                           {"hash", QJsonObject{{"7", QJsonObject{{"name", "Ana"}}}}},
                           {"count", 1}}));

    ASSERT_TRUE(subscribe(*bo, channel, sign(bo->socketId(), channel, boData), boData));
    const QJsonObject presence = frameData(answer_).value("presence").toObject();
    EXPECT_EQ(presence.value("count"), 2);
    EXPECT_EQ(presence.value("hash").toObject().value("9"), (QJsonObject{{"name", "Bo"}}));
    // Ana was on the channel first, so she is told of Bo, while Bo learns of her through the
    // presence data in his own answer.
    const QJsonObject added = ana->waitForEvent("pusher_internal:member_added");
    EXPECT_EQ(added.value("channel"), channel);
    EXPECT_EQ(frameData(added),
              (QJsonObject{{"user_id", "9"}, {"user_info", QJsonObject{{"name", "Bo"}}}}));

    // Leaves the channel but keeps the socket open, so the removal is not caused by a disconnect.
    bo->send({{"event", "pusher:unsubscribe"}, {"data", QJsonObject{{"channel", channel}}}});
    const QJsonObject removed = ana->waitForEvent("pusher_internal:member_removed");
    EXPECT_EQ(frameData(removed), (QJsonObject{{"user_id", "9"}}));
    EXPECT_EQ(backend_.pusher().subscriberCount(channel), 1);
}

TEST_F(FakePusherServerTest, ClientEventsAreRelayedToTheOtherSubscribersAndRecorded) {
    const QString channel = "private-meeting-minute.5";
    auto sender = connectClient();
    auto peer = connectClient();
    auto outsider = connectClient();
    ASSERT_TRUE(subscribe(*sender, channel, sign(sender->socketId(), channel)));
    ASSERT_TRUE(subscribe(*peer, channel, sign(peer->socketId(), channel)));
    ASSERT_TRUE(subscribe(*outsider, "private-other", sign(outsider->socketId(), "private-other")));
    QSignalSpy spy(&backend_, &FakeBackend::clientEventReceived);

    const QJsonObject payload{{"user_id", 7}, {"typing", true}};
    sender->send({{"event", "client-typing"}, {"channel", channel}, {"data", payload}});

    const QJsonObject relayed = peer->waitForEvent("client-typing");
    EXPECT_EQ(relayed.value("channel"), channel);
    // Client event data is relayed as the object that was sent, whereas pushed events carry theirs
    // as JSON text.
    EXPECT_EQ(relayed.value("data"), payload);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.first().at(0).toString(), channel);
    EXPECT_EQ(spy.first().at(1).toString(), "client-typing");
    EXPECT_EQ(spy.first().at(2).value<QJsonValue>(), payload);
    ASSERT_EQ(backend_.clientEvents().size(), 1);
    EXPECT_EQ(backend_.clientEvents().first().socketId, sender->socketId());

    // Refused: a public channel, a channel the sender is not on. Then a ping proves the
    // frames before it were handled.
    ASSERT_TRUE(subscribe(*sender, "news"));
    sender->send({{"event", "client-x"}, {"channel", "news"}, {"data", QJsonObject()}});
    // The outsider is subscribed to this channel, so it is the client a wrongly relayed event
    // would reach.
    sender->send({{"event", "client-x"}, {"channel", "private-other"}, {"data", QJsonObject()}});
    sender->send({{"event", "pusher:ping"}});
    sender->waitForEvent("pusher:pong");
    // One error for each of the two refused events.
    EXPECT_EQ(sender->events().count("pusher:error"), 2);
    // The sender gets no echo of its own event.
    EXPECT_FALSE(sender->events().contains("client-typing"));
    EXPECT_FALSE(outsider->events().contains("client-x"));
    // Still the single client-typing event: refused ones are not recorded.
    EXPECT_EQ(backend_.clientEvents().size(), 1);
}

TEST_F(FakePusherServerTest, PresenceClientEventsCarryTheSenderUserId) {
    const QString channel = "presence-chat.x";
    // Both connections use user 3, so the relay has to leave out the sending connection, not the
    // sending user.
    const QString data = R"({"user_id":3,"user_info":{}})";
    auto sender = connectClient();
    auto peer = connectClient();
    ASSERT_TRUE(subscribe(*sender, channel, sign(sender->socketId(), channel, data), data));
    ASSERT_TRUE(subscribe(*peer, channel, sign(peer->socketId(), channel, data), data));

    sender->send(
        {{"event", "client-read"}, {"channel", channel}, {"data", QJsonObject{{"id", 1}}}});
    // The id keeps its JSON type here: the number 3, not the text used in the presence lists.
    EXPECT_EQ(peer->waitForEvent("client-read").value("user_id"), 3);
}

TEST_F(FakePusherServerTest, PushedEventsReachOnlyTheChannelsSubscribersWithDataAsText) {
    auto subscriber = connectClient();
    auto other = connectClient();
    ASSERT_TRUE(subscribe(*subscriber, "private-App.Models.User.1",
                          sign(subscriber->socketId(), "private-App.Models.User.1")));
    ASSERT_TRUE(subscribe(*other, "news"));

    // The quotes in the body have to survive being escaped inside the JSON text.
    const QJsonObject message{{"id", 10}, {"body", "hi \"there\""}};
    // The return value is the number of subscribers reached: one here, zero for the empty channel
    // at the end.
    EXPECT_EQ(backend_.pushEvent("private-App.Models.User.1", "NewMessage", message), 1);
    EXPECT_EQ(backend_.pushEvent("news", "Plain", "already text"), 1);

    const QJsonObject frame = subscriber->waitForEvent("NewMessage");
    EXPECT_EQ(frame.value("channel"), "private-App.Models.User.1");
    ASSERT_TRUE(frame.value("data").isString());
    EXPECT_EQ(frameData(frame), message);
    // A plain string goes out as it is, without an extra pair of JSON quotes.
    EXPECT_EQ(other->waitForEvent("Plain").value("data"), "already text");
    EXPECT_FALSE(other->events().contains("NewMessage"));
    EXPECT_EQ(backend_.pushEvent("nobody-here", "X", QJsonObject()), 0);
}

TEST_F(FakePusherServerTest, MalformedFramesAreIgnoredAndTheConnectionLives) {
    auto client = connectClient();
    const QString garbage[] = {
        "not json",
        "[1,2]",
        R"({"event":5})",
        R"({"data":{}})",
        R"({"event":"pusher:subscribe","data":"{broken"})",
        R"({"event":"pusher:subscribe","data":{"channel":5}})",
        R"({"event":"pusher:unsubscribe"})",
        R"({"event":"client-x","data":{}})",
        R"({"event":"unknown:event"})",
    };
    for (const QString& text : garbage) {
        client->socket().sendTextMessage(text);
    }
    // Binary messages leave no entry in receivedFrames(), so this one is missing from the count
    // below.
    client->socket().sendBinaryMessage("\x01\x02");
    client->send({{"event", "pusher:ping"}});

    EXPECT_FALSE(client->waitForEvent("pusher:pong").isEmpty());
    EXPECT_EQ(backend_.connectionCount(), 1);
    EXPECT_TRUE(backend_.subscriptions().isEmpty());
    // This refers to the backend's live list, so last() is the ping only until another frame
    // arrives.
    const QList<FakePusherFrame>& frames = backend_.receivedFrames();
    // Nine garbage texts plus the ping make ten.
    ASSERT_EQ(frames.size(), qsizetype(std::size(garbage)) + 1);
    EXPECT_FALSE(frames[0].valid);
    // {"event":5} is well-formed JSON, yet invalid as a frame because its event is not text.
    EXPECT_FALSE(frames[2].valid);
    EXPECT_EQ(frames[0].text, "not json");
    EXPECT_TRUE(frames.last().valid);
    // A subscribe with its data as JSON text, as some clients send it, still works.
    client->send({{"event", "pusher:subscribe"}, {"data", R"({"channel":"news"})"}});
    EXPECT_FALSE(client->waitForEvent("pusher_internal:subscription_succeeded").isEmpty());
}

TEST_F(FakePusherServerTest, DroppedConnectionsCloseClientsWhoCanComeBack) {
    for (const bool abrupt : {false, true}) {
        SCOPED_TRACE(abrupt ? "abrupt" : "going away");
        auto first = connectClient();
        auto second = connectClient();
        ASSERT_TRUE(subscribe(*first, "news"));
        // Created anew in each round, so the expected count stays at two.
        QSignalSpy disconnected(&backend_, &FakeBackend::clientDisconnected);

        backend_.dropAllConnections(abrupt);
        // No event loop has run since the drop, so the backend must update its state and emit its
        // signals before the call returns.
        EXPECT_EQ(backend_.connectionCount(), 0);
        EXPECT_TRUE(backend_.subscriptions().isEmpty());
        EXPECT_EQ(disconnected.count(), 2);
        EXPECT_TRUE(first->waitForDisconnect());
        EXPECT_TRUE(second->waitForDisconnect());

        auto again = connectClient();
        EXPECT_TRUE(subscribe(*again, "news"));
        EXPECT_EQ(backend_.connectionCount(), 1);
        // Empties the backend before the next round, whose two expected disconnects would
        // otherwise risk including this client.
        backend_.dropAllConnections();
        again->waitForDisconnect();
    }
}

TEST_F(FakePusherServerTest, ClosingClientLeavesItsChannels) {
    auto client = connectClient();
    ASSERT_TRUE(subscribe(*client, "news"));
    QSignalSpy disconnected(&backend_, &FakeBackend::clientDisconnected);
    client->socket().close();
    // The close travels over the socket, so the backend's state is checked only after its own
    // signal.
    ASSERT_TRUE(disconnected.wait(PusherTestClient::kWaitMs));
    EXPECT_EQ(backend_.connectionCount(), 0);
    EXPECT_FALSE(backend_.isSubscribed("news"));
}

} // namespace
