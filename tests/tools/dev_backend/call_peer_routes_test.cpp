// The dev backend's call peer on a real registrar (kamailio on loopback): the originate rings
// the caller's own line with the minted call id, the dial mode hands out the peer's address,
// the debug route rings a user, and Aye Chan's presence follows the line.
#include "dev_accounts.h"
#include "dev_call_records.h"
#include "dev_world.h"
#include "fake_backend.h"
#include "kamailio_registrar.h"
#include "scripted_media_engine.h"

#include "framework/async/real_time_source.h"
#include "sip_call.h"
#include "sip_user_agent.h"

#include <QHttpMultiPart>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Each wait returns as soon as its condition holds, so this bound costs time only when a step
// fails.
constexpr int kWaitMs = 10000;

// status stays 0 when no HTTP answer arrived, and json is empty when the body is no JSON object,
// so a failed request shows up in the checks that follow.
struct PeerRouteReply {
    int status = 0;
    QJsonObject json;
};

// The user's own line (1001) as a bare user agent: it records the calls that ring it and
// answers them when asked.
class OwnLine {
public:
    // The handlers are connected before start(), so no call can ring unrecorded. They capture
    // this, so the object has to stay at one address; the fixture holds it by unique_ptr.
    explicit OwnLine(const QUrl& wsUrl) : agent(RealTimeSource::instance()) {
        QObject::connect(&agent, &SipUserAgent::incomingCall, &agent, [this](SipCall* call) {
            rings.append(call);
            // A copy of the INVITE is kept, so its headers stay readable after the call object is
            // gone and its entry in rings has turned null.
            invites.append(call->initialInvite());
            QObject::connect(call, &SipCall::confirmed, &agent, [this] { ++confirmed; });
            QObject::connect(call, &SipCall::ended, &agent, [this](const SipCallEnd&) { ++ended; });
        });
        SipUserAgentSettings settings;
        settings.wsUrl = wsUrl;
        // User and password have to match an account the registrar was started with, or the line
        // never registers and SetUp fails at its wait.
        settings.user = "1001";
        settings.domain = "127.0.0.1";
        settings.password = "dev-sip-1001";
        settings.userAgent = "own-line";
        agent.start(settings);
    }

    SipUserAgent agent;
    QList<QPointer<SipCall>> rings;
    QList<SipMessage> invites;
    // Both counters run over all calls of the line. They start at 0 in each test, because each
    // test gets its own fixture.
    int confirmed = 0;
    int ended = 0;
};

// Serves as the answer to a ring and, in the dial mode test, as the offer of the call the own line
// places itself.
const QByteArray kOwnLineAnswer =
    "v=0\r\no=- 2 2 IN IP4 127.0.0.1\r\ns=-\r\nt=0 0\r\nc=IN IP4 127.0.0.1\r\n"
    "m=audio 41000 UDP/TLS/RTP/SAVPF 111\r\na=rtpmap:111 OPUS/48000/2\r\na=sendrecv\r\n";

class DevCallPeerRoutes : public ::testing::Test {
protected:
    void SetUp() override {
        if (KamailioRegistrar::executable().isEmpty())
            GTEST_SKIP() << "kamailio is not installed (scripts/install-deps.sh installs it)";
        // Seeding comes first because the registrar's accounts are read out of the backend.
        seedWorld(backend_);
        // The registrar serves exactly the lines the seeded world hands out.
        ASSERT_TRUE(registrar_.start(devCallSipAccounts(backend_)))
            << registrar_.errorString().toStdString();
        // The registrar has to be running by now: its address goes to the backend before the peer
        // starts.
        setDevCallSipWsUrl(backend_, registrar_.wsUrl().toString());
        ASSERT_TRUE(backend_.start()) << backend_.errorString().toStdString();
        startDevCallPeer(backend_, RealTimeSource::instance(),
                         std::make_shared<ScriptedMediaEngine>());
        startDevCallRecords(backend_);
        // Calls are recorded from what the registrar reports, so no test may place one before the
        // recorder is subscribed; the history check of the first test would otherwise wait in
        // vain.
        ASSERT_TRUE(QTest::qWaitFor(
            [this] { return backend_.findChild<DevCallRecorder*>()->isSubscribed(); }, kWaitMs));
        // The requests go to loopback, where a proxy configured on the machine would only get in
        // the way.
        nam_.setProxy(QNetworkProxy::NoProxy);
        DevAccounts& accounts = DevAccounts::of(backend_);
        DevAccounts::User* user = accounts.userWith(
            {QStringLiteral("email"), QStringLiteral("aungminthu@shwepyitrading.com.mm")});
        ASSERT_NE(user, nullptr);
        token_ = accounts.signIn(*user, QStringLiteral("device-peer"), QStringLiteral("desktop"),
                                 QStringLiteral("Desk"));
        line_ = std::make_unique<OwnLine>(registrar_.wsUrl());
        // An originate rings this line, so it must be registered before a test begins. A failed
        // assertion here ends SetUp, and the test body is then not run.
        ASSERT_TRUE(QTest::qWaitFor([this] { return line_->agent.isRegistered(); }, kWaitMs));
        // The condition sends a request of its own and waits for the reply, so one poll lasts at
        // least a round trip. Until the peer's row says connected, toBool() gives false and the
        // polling goes on.
        ASSERT_TRUE(
            QTest::qWaitFor([this] { return ayeChan().value("connected").toBool(); }, kWaitMs))
            << "the peer's line never registered";
    }

    // Any method but "GET" is sent as a POST. A form takes precedence over json, and without one
    // the JSON body is sent even when empty. A form passed in belongs to the reply afterwards; the
    // caller must not delete it.
    PeerRouteReply send(const QByteArray& method, const QString& path, const QJsonObject& json = {},
                        QHttpMultiPart* form = nullptr) {
        QNetworkRequest request(QUrl(backend_.httpBaseUrl() + path));
        request.setRawHeader("Authorization", "Bearer " + token_.toUtf8());
        QNetworkReply* reply = nullptr;
        if (method == "GET") {
            reply = nam_.get(request);
        } else if (form) {
            reply = nam_.post(request, form);
            // The upload reads from the form while it runs, so the form must live as long as the
            // reply and is deleted with it.
            form->setParent(reply);
        } else {
            request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
            reply = nam_.post(request, QJsonDocument(json).toJson());
        }
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value. After a timeout the unfinished reply is read as it stands.
        EXPECT_TRUE(QTest::qWaitFor([reply] { return reply->isFinished(); }, kWaitMs));
        PeerRouteReply result;
        result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        result.json = QJsonDocument::fromJson(reply->readAll()).object();
        reply->deleteLater();
        return result;
    }

    // Sends the two fields as multipart form data, the video flag as "1" or "0". The form is
    // allocated on the heap because send() hands it to the reply.
    PeerRouteReply originate(const QString& callee, bool video = false) {
        auto* form = new QHttpMultiPart(QHttpMultiPart::FormDataType);
        for (const auto& [name, value] :
             {std::pair<QString, QString>{"callee_user_id", callee},
              std::pair<QString, QString>{"is_video", video ? "1" : "0"}}) {
            QHttpPart part;
            part.setHeader(QNetworkRequest::ContentDispositionHeader,
                           QStringLiteral("form-data; name=\"%1\"").arg(name));
            part.setBody(value.toUtf8());
            form->append(part);
        }
        return send("POST", "/calls/originate", {}, form);
    }

    // Asks for user 300 alone, so her row is the first. A failed request or an empty list gives an
    // empty object, which reads as not connected and as no line state.
    QJsonObject ayeChan() {
        return send("GET", "/calls/presences?user_ids[]=300")
            .json.value("data")
            .toArray()
            .at(0)
            .toObject();
    }

    // Answers the newest ring of the own line and waits for both sides to be connected.
    bool answerNewestRing() {
        SipCall* call = line_->rings.isEmpty() ? nullptr : line_->rings.last().data();
        if (!call)
            return false;
        // Counting from the value before the answer keeps an earlier call from satisfying the
        // wait: with one call already confirmed, it takes a count of 2 to pass.
        const int before = line_->confirmed;
        call->answer(kOwnLineAnswer);
        return QTest::qWaitFor([&] { return line_->confirmed > before; }, kWaitMs);
    }

    // Members are destroyed in reverse order, so the line and the backend go before the registrar
    // they talk to.
    KamailioRegistrar registrar_;
    FakeBackend backend_;
    QNetworkAccessManager nam_;
    QString token_;
    std::unique_ptr<OwnLine> line_;
};

} // namespace

TEST_F(DevCallPeerRoutes, AnOriginateRingsTheOwnLineWithItsCallIdAndTheHangUpEndsIt) {
    EXPECT_EQ(ayeChan().value("line_state"), "available");

    const PeerRouteReply reply = originate("300");
    ASSERT_EQ(reply.status, 200);
    const QString callId = reply.json.value("data").toObject().value("call_id").toString();
    ASSERT_FALSE(callId.isEmpty());

    ASSERT_TRUE(QTest::qWaitFor([this] { return !line_->rings.isEmpty(); }, kWaitMs));
    // This header ties the SIP call to the id the HTTP reply handed out.
    EXPECT_EQ(line_->invites.last().header("X-Wazo-Call-ID"), callId.toUtf8());
    EXPECT_EQ(sipUserOf(sipUriOf(line_->invites.last().header("From"))), "10300");
    EXPECT_EQ(sipDisplayNameOf(line_->invites.last().header("From")), QStringLiteral("Aye Chan"));
    ASSERT_TRUE(answerNewestRing());
    // There is no wait here: the check relies on her state having changed by the time the own line
    // counts the call as confirmed.
    EXPECT_EQ(ayeChan().value("line_state"), "talking");
    // A second caller finds her busy.
    EXPECT_EQ(originate("300").json.value("message"), "callee_busy");

    EXPECT_EQ(send("POST", "/calls/" + callId + "/hangup").status, 200);
    ASSERT_TRUE(QTest::qWaitFor([this] { return line_->ended == 1; }, kWaitMs));
    EXPECT_TRUE(
        QTest::qWaitFor([this] { return ayeChan().value("line_state") == "available"; }, kWaitMs));
    // The registrar saw her line ring the user's, yet the call is the user's own: recorded as
    // his outgoing call to her.
    QJsonObject newest;
    // The seeded rows end at id 9000. While the newest row is still that one the polling goes on,
    // and a higher id means the finished call has been recorded.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            newest = send("GET", "/calls/history?limit=1&offset=0")
                         .json.value("data")
                         .toArray()
                         .at(0)
                         .toObject();
            return newest.value("id").toInt() > 9000;
        },
        kWaitMs));
    EXPECT_EQ(newest.value("direction").toString(), "outbound");
    EXPECT_TRUE(newest.value("answered").toBool());
    // The peer's id is a string, while the id of the row itself is a number.
    EXPECT_EQ(newest.value("peer").toObject().value("id").toString(), "300");
    EXPECT_EQ(newest.value("peer").toObject().value("name").toString(), "Aye Chan");
    EXPECT_EQ(newest.value("peer_number").toString(), "10300");
}

TEST_F(DevCallPeerRoutes, AHangUpBeforeTheOwnLegRangKeepsItFromRinging) {
    const QString early =
        originate("300").json.value("data").toObject().value("call_id").toString();
    // Sent straight after the originate, with no wait for a ring in between, since the point is to
    // hang up before the own leg rings.
    ASSERT_EQ(send("POST", "/calls/" + early + "/hangup").status, 200);
    // A later call rings; the one hung up never did.
    const QString later =
        originate("300").json.value("data").toObject().value("call_id").toString();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !line_->rings.isEmpty(); }, kWaitMs));
    // A ring that must not come cannot be waited for, so the later call's ring marks the moment to
    // look: a size of 2 would mean the early call had rung as well.
    ASSERT_EQ(line_->invites.size(), 1);
    EXPECT_EQ(line_->invites.first().header("X-Wazo-Call-ID"), later.toUtf8());
}

TEST_F(DevCallPeerRoutes, TheDialModeHandsOutThePeersAddressAndThePeerAnswers) {
    // The mode is switched on the running backend and ends with the fixture, so the other tests
    // keep the originate mode.
    setDevCallOriginateMode(backend_, QStringLiteral("dial"));
    const QJsonObject data = originate("300", true).json.value("data").toObject();
    EXPECT_EQ(data.value("dial_uri"), "sip:10300@127.0.0.1");
    EXPECT_FALSE(data.contains("call_id"));
    EXPECT_TRUE(data.value("is_video").toBool());
    // Other colleagues are still originated.
    EXPECT_FALSE(
        originate("304").json.value("data").toObject().value("call_id").toString().isEmpty());

    // With no call id there is nothing to ring the own line; it has to dial the address itself,
    // and the peer picks up.
    SipCall* call = line_->agent.call("sip:10300@127.0.0.1", kOwnLineAnswer);
    ASSERT_NE(call, nullptr);
    bool connected = false;
    QObject::connect(call, &SipCall::confirmed, call, [&] { connected = true; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return connected; }, kWaitMs));
}

TEST_F(DevCallPeerRoutes, TheDebugRouteRingsAUserAsAnIncomingCall) {
    const PeerRouteReply reply = send("POST", "/debug/calls/incoming", {{"user_id", "1"}});
    ASSERT_EQ(reply.status, 200);
    const QString callId = reply.json.value("call_id").toString();
    ASSERT_FALSE(callId.isEmpty());
    ASSERT_TRUE(QTest::qWaitFor([this] { return !line_->rings.isEmpty(); }, kWaitMs));
    EXPECT_EQ(line_->invites.last().header("X-Wazo-Call-ID"), callId.toUtf8());
    ASSERT_TRUE(answerNewestRing());

    // The debug hang-up takes the call id in the JSON body, where the regular route has it in the
    // path.
    EXPECT_EQ(send("POST", "/debug/calls/hangup", {{"call_id", callId}}).status, 200);
    EXPECT_TRUE(QTest::qWaitFor([this] { return line_->ended == 1; }, kWaitMs));

    // An unknown user is refused with 422, an unknown call with 404.
    EXPECT_EQ(send("POST", "/debug/calls/incoming", {{"user_id", "9999"}}).status, 422);
    EXPECT_EQ(send("POST", "/debug/calls/hangup", {{"call_id", "dev-call-404"}}).status, 404);
}
