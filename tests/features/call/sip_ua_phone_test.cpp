/*
 * Runs SipUaPhone against a fake SIP server and a scripted media engine and checks what the phone
 * reports, logs and sends. The harness answers REGISTER and BYE itself and hands other requests to
 * a function the test supplies, while messages from the far side are sent through the server. Call
 * events, registration statuses and SIP log lines collect in lists that the tests compare. Two
 * clocks are at work: network steps are awaited in real time on the Qt event loop, while retries,
 * timeouts and call durations move when a test advances the virtual time source. A call needs a
 * registered line, so tests register before they place or receive one.
 */
#include "scripted_media_engine.h"

#include "core/logging/dev_log.h"
#include "fake_sip_server.h"
#include "features/call/data/sip/screen_capture_access.h"
#include "features/call/data/sip/sip_ua_phone.h"
#include "framework/async/coro.h"
#include "framework/async/virtual_time_source.h"
#include "framework/channels/binary_messenger.h"
#include "framework/channels/method_call.h"
#include "framework/channels/method_channel.h"
#include "framework/channels/method_result.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

// A phone on the fake registrar with the scripted media stack, recording what it reports.
class SipPhoneHarness {
public:
    // The responder is installed before the phone exists, so the first REGISTER already finds it.
    // It looks up peer when a request arrives, which lets a test assign or change its script after
    // construction.
    SipPhoneHarness() : engine(std::make_shared<ScriptedMediaEngine>()) {
        EXPECT_TRUE(server.listen());
        server.setResponder([this](const SipMessage& request) -> QList<SipMessage> {
            if (request.method() == "REGISTER") {
                // Registration takes two rounds: a REGISTER without credentials is challenged, and
                // the repeated one is checked against the line's password. A wrong password
                // therefore ends in 403 and not in another challenge.
                if (request.header("Authorization").isEmpty())
                    return {FakeSipServer::challenge(request, "n", true)};
                if (!FakeSipServer::authorizes(request, "n", "1001", "line-pw"))
                    return {FakeSipServer::reply(request, 403, "Forbidden")};
                return FakeSipServer::acceptRegister(request);
            }
            // BYE is answered here before peer is asked, so a test that scripts only INVITE can
            // still hang up cleanly.
            if (request.method() == "BYE")
                return {FakeSipServer::reply(request, 200, "OK")};
            // ACK arrives here as well, and SIP allows no response to it. That is why the peer
            // scripts return an empty list for methods other than INVITE. With no script set, the
            // server stays silent.
            return peer ? peer(request) : QList<SipMessage>{};
        });
        // The host's screen-recording channel on a real messenger.
        MethodChannel(&messenger, QLatin1String(ScreenCaptureAccess::channelName))
            .setMethodCallHandler(
                [this](const MethodCall& call, std::unique_ptr<MethodResult> result) {
                    // The names are kept in call order, so a test can tell that access was checked
                    // before it was requested. Anything but hasAccess gets false, so requestAccess
                    // is refused whatever screenAccess says.
                    hostCalls.append(call.method);
                    if (call.method == QLatin1String("hasAccess"))
                        result->success(screenAccess);
                    else
                        result->success(false);
                });
        phone = std::make_unique<SipUaPhone>(time, engine,
                                             std::make_shared<ScreenCaptureAccess>(&messenger));
        // The phone is both sender and context object, so the connections end with it.
        QObject::connect(phone.get(), &SipPhone::callEvent, phone.get(),
                         [this](const SipCallEvent& event) { events.append(event); });
        QObject::connect(phone.get(), &SipPhone::registrationChanged, phone.get(),
                         [this](SipRegistrationStatus status) { statuses.append(status); });
        // Other log names are dropped, so log checks in these tests speak for the SIP lines alone.
        logSink = addDevLogSink([this](const QString& name, const QString& message) {
            if (name == QLatin1String("SIP"))
                logs.append(message);
        });
    }
    // The sink captures this. It has to go before the members are destroyed, or a later log line
    // would be written to a dead list.
    ~SipPhoneHarness() { removeDevLogSink(logSink); }

    // The domain is just a name in SIP addresses; the connection goes to wsUrl, the fake server's
    // own address. Passing another password gives a session that the server refuses with 403.
    CallSession session(const QString& password = QStringLiteral("line-pw")) const {
        CallSession s;
        s.username = QStringLiteral("1001");
        s.password = password;
        s.domain = QStringLiteral("fake.test");
        s.wsUrl = server.url().toString();
        // Two entries hold three URLs: one STUN URL without credentials and two TURN URLs that
        // share a user name and credential. The phone is expected to flatten them in this order,
        // to indexes 0, 1 and 2.
        s.iceServers = {IceServer{{QStringLiteral("stun:127.0.0.1:3478")}, {}, {}},
                        IceServer{{QStringLiteral("turn:127.0.0.1:3478?transport=udp"),
                                   QStringLiteral("turn:127.0.0.1:3478?transport=tcp")},
                                  QStringLiteral("turn-user"),
                                  QStringLiteral("turn-secret")}};
        return s;
    }

    // Returns false if the line is not registered within five real seconds. The wait runs the Qt
    // event loop for socket traffic and leaves the virtual time where it was.
    bool startRegistered() {
        runTask(phone->start(session()));
        return QTest::qWaitFor(
            [this] {
                return !statuses.isEmpty() && statuses.last() == SipRegistrationStatus::registered;
            },
            5000);
    }

    // Picks one alternative of the event variant and keeps the order of arrival, so first() and
    // last() on the result are the oldest and newest event of that type.
    template <class E> QList<E> eventsOf() const {
        QList<E> found;
        for (const auto& event : events) {
            if (const auto* e = std::get_if<E>(&event))
                found.append(*e);
        }
        return found;
    }
    // The count covers the whole life of the harness, not just what arrives after the call. After
    // one connected call, waiting for the next one takes a count of 2; a count of 1 would succeed
    // at once.
    template <class E> bool waitFor(int count = 1) {
        return QTest::qWaitFor([&] { return eventsOf<E>().size() >= count; }, 5000);
    }
    // Matches part of a line, and lines stay in the list, so this proves that something was logged
    // at some point but not when.
    bool logged(const QString& text) const { return logs.join('\n').contains(text); }

    // Builds a first INVITE: the To header has no tag, because the phone assigns its own when it
    // responds. The Call-ID also goes into the Via branch, so different calls get different
    // transactions.
    SipMessage peerInvite(const QByteArray& callId, const QByteArray& from,
                          std::optional<QByteArray> wazoCallId, const QByteArray& sdp) {
        SipMessage invite = SipMessage::request("INVITE", "sip:1001@fake.test");
        invite.addHeader("Via", "SIP/2.0/WS peer.invalid;branch=z9hG4bK" + callId);
        invite.addHeader("From", from + ";tag=pt");
        invite.addHeader("To", "<sip:1001@fake.test>");
        invite.addHeader("Call-ID", callId);
        invite.addHeader("CSeq", "1 INVITE");
        invite.addHeader("Contact", "<sip:2000@peer.invalid;transport=ws>");
        // No value leaves the header out, while an empty value sends it with nothing in it. The
        // phone must treat both as having no server call id, and the ring test covers the two
        // separately.
        if (wazoCallId)
            invite.addHeader("X-Wazo-Call-ID", *wazoCallId);
        // An empty body goes without a content type, which makes an INVITE that carries no offer.
        invite.setBody(sdp, sdp.isEmpty() ? QByteArray() : QByteArray("application/sdp"));
        return invite;
    }

    // Members are destroyed in reverse order, so the phone goes before the engine, server,
    // messenger and time source declared above it. Keep those four ahead of it.
    VirtualTimeSource time;
    BinaryMessenger messenger;
    bool screenAccess = true;
    QStringList hostCalls;
    FakeSipServer server;
    std::shared_ptr<ScriptedMediaEngine> engine;
    std::unique_ptr<SipUaPhone> phone;
    // Scripts the far side: receives each request that is neither REGISTER nor BYE and returns the
    // responses to send, in order. An empty list means no response.
    std::function<QList<SipMessage>(const SipMessage&)> peer;
    QList<SipCallEvent> events;
    QList<SipRegistrationStatus> statuses;
    QStringList logs;
    int logSink = 0;
};

const QByteArray kPhoneAudioSdp = "v=0\r\nc=IN IP4 127.0.0.1\r\nm=audio 5000 RTP/AVP 0\r\n";
// The added m=video section is what makes a ring count as offering video.
const QByteArray kPhoneVideoSdp =
    "v=0\r\nc=IN IP4 127.0.0.1\r\nm=audio 5000 RTP/AVP 0\r\nm=video 5002 RTP/AVP 96\r\n";

// Accepts an INVITE with audio only, even if it offered video. The Contact gives the phone the
// address for its later requests in the same dialog, such as ACK and BYE.
SipMessage phoneAnswered(const SipMessage& invite) {
    SipMessage ok = FakeSipServer::reply(invite, 200, "OK");
    ok.addHeader("Contact", "<sip:2000@peer.invalid;transport=ws>");
    ok.setBody(kPhoneAudioSdp, "application/sdp");
    return ok;
}

TEST(SipUaPhoneTest, RegistersWithTheSessionAndKeepsSecretsOutOfTheLog) {
    SipPhoneHarness h;
    ASSERT_TRUE(h.startRegistered());
    // The status list also shows the way there: registering is reported before registered.
    EXPECT_EQ(h.statuses.first(), SipRegistrationStatus::registering);
    EXPECT_TRUE(
        h.logged(QStringLiteral("Registering 1001@fake.test via ") + h.server.url().toString()));
    EXPECT_TRUE(h.logged(QStringLiteral("Registration: registered ")));
    EXPECT_EQ(h.server.requests("REGISTER").first().header("User-Agent"), "Quorvane");

    // One ICE server per URL, credentials only where the server has them.
    ASSERT_EQ(h.phone->iceServers().size(), 3);
    // Index 0 is the STUN URL and must have no user name at all, rather than an empty one. Index 2
    // is the second URL of the TURN entry and must carry the credential it shares with index 1.
    EXPECT_EQ(h.phone->iceServers().at(0).url, QStringLiteral("stun:127.0.0.1:3478"));
    EXPECT_FALSE(h.phone->iceServers().at(0).username.has_value());
    EXPECT_EQ(h.phone->iceServers().at(2).url, QStringLiteral("turn:127.0.0.1:3478?transport=tcp"));
    EXPECT_EQ(h.phone->iceServers().at(2).credential, QStringLiteral("turn-secret"));

    // Besides the two secrets, the word Digest is looked for: it opens the Authorization header,
    // so finding it would mean that a raw header reached the log.
    for (const QString& line : h.logs) {
        EXPECT_FALSE(line.contains(QLatin1String("line-pw"))) << line.toStdString();
        EXPECT_FALSE(line.contains(QLatin1String("turn-secret"))) << line.toStdString();
        EXPECT_FALSE(line.contains(QLatin1String("Digest"))) << line.toStdString();
    }
}

TEST(SipUaPhoneTest, ASessionWithoutIceServersKeepsTheListEmptyAndAWrongPasswordFails) {
    SipPhoneHarness h;
    CallSession session = h.session(QStringLiteral("wrong"));
    session.iceServers.clear();
    runTask(h.phone->start(session));
    // Two statuses are awaited because the first is registering; the second one gives the outcome.
    ASSERT_TRUE(QTest::qWaitFor([&] { return h.statuses.size() >= 2; }, 5000));
    EXPECT_EQ(h.statuses.last(), SipRegistrationStatus::failed);
    // An empty list must stay empty, so the phone may not fill in a default server of its own.
    EXPECT_TRUE(h.phone->iceServers().isEmpty());
    EXPECT_TRUE(h.logged(QStringLiteral("Registration: registration failed 403 Forbidden")));
}

TEST(SipUaPhoneTest, ARingTellsWhoCallsTheServerCallIdAndWhetherVideoIsOffered) {
    struct Case {
        const char* name;
        QByteArray from;
        std::optional<QByteArray> wazoCallId;
        QByteArray sdp;
        QString peerName;
        std::optional<QString> serverCallId;
        bool offersVideo;
    };
    const QList<Case> cases = {
        {"display name and call id", "\"Anna Lee\" <sip:2000@fake.test>", "1718.42", kPhoneVideoSdp,
         QStringLiteral("Anna Lee"), QStringLiteral("1718.42"), true},
        {"no header, user part", "<sip:2000@fake.test>", std::nullopt, kPhoneAudioSdp,
         QStringLiteral("2000"), std::nullopt, false},
        {"empty header, no session description", "sip:2000@fake.test", QByteArray(""), QByteArray(),
         QStringLiteral("2000"), std::nullopt, false},
    };
    for (const auto& c : cases) {
        // A new harness per case keeps the events apart and lets the same Call-ID, ring-1, be used
        // again.
        SipPhoneHarness h;
        ASSERT_TRUE(h.startRegistered()) << c.name;
        h.server.send(h.peerInvite("ring-1", c.from, c.wazoCallId, c.sdp));
        ASSERT_TRUE(h.waitFor<SipIncomingCall>()) << c.name;
        const SipIncomingCall ring = h.eventsOf<SipIncomingCall>().first();
        // An incoming call's id is its SIP Call-ID. The other phone methods take this id, as
        // answer does in the next test.
        EXPECT_EQ(ring.id, QStringLiteral("ring-1")) << c.name;
        EXPECT_EQ(ring.peerName, c.peerName) << c.name;
        EXPECT_EQ(ring.serverCallId, c.serverCallId) << c.name;
        EXPECT_EQ(ring.offersVideo, c.offersVideo) << c.name;
        // A missing server call id is logged as empty text, so the line keeps its shape in all
        // three cases.
        EXPECT_TRUE(h.logged(QStringLiteral("Call ring-1 rings, wazo call id: ") +
                             c.serverCallId.value_or(QString()) +
                             QStringLiteral(", offers video: ") +
                             (c.offersVideo ? QStringLiteral("true") : QStringLiteral("false"))))
            << c.name;
    }
}

TEST(SipUaPhoneTest, AnsweredRingConnectsOnAckAndEndsWithoutReasonOnBye) {
    SipPhoneHarness h;
    ASSERT_TRUE(h.startRegistered());
    const SipMessage invite = h.peerInvite("in-7", "<sip:2000@fake.test>", "9", kPhoneAudioSdp);
    h.server.send(invite);
    ASSERT_TRUE(h.waitFor<SipIncomingCall>());
    h.phone->answer(QStringLiteral("in-7"), false);
    ASSERT_TRUE(h.server.waitForResponses(200));
    const SipMessage ok = h.server.responses(200).first();
    EXPECT_TRUE(ok.body().contains("m=audio"));
    // The 200 has already gone out here, yet the call must not count as connected until the
    // caller's ACK arrives.
    EXPECT_TRUE(h.eventsOf<SipCallConnected>().isEmpty());

    // The ACK goes to the Contact of the 200 and copies From, To and Call-ID from it. The To
    // header is the important one: in the response it carries the phone's tag, without which the
    // ACK would not match the dialog.
    SipMessage ack = SipMessage::request("ACK", sipUriOf(ok.header("Contact")));
    ack.addHeader("Via", "SIP/2.0/WS peer.invalid;branch=z9hG4bKack");
    for (const char* name : {"From", "To", "Call-ID"})
        ack.addHeader(name, ok.header(name));
    // An ACK repeats the sequence number of the INVITE it confirms, here 1. The BYE further down
    // is a new request and moves on to 2.
    ack.addHeader("CSeq", "1 ACK");
    h.server.send(ack);
    ASSERT_TRUE(h.waitFor<SipCallConnected>());
    const auto streams = h.eventsOf<SipCallStream>();
    ASSERT_EQ(streams.size(), 2);
    EXPECT_FALSE(streams.at(0).isLocal); // the peer's, when its offer was applied
    EXPECT_TRUE(streams.at(1).isLocal);
    EXPECT_TRUE(
        h.logged(QStringLiteral("Call in-7 remote media: 127.0.0.1:5000 (no ICE candidates)")));
    EXPECT_TRUE(h.logged(
        QStringLiteral("Call in-7 streams — remote: audio:sendrecv, local: audio:sendrecv")));

    // Shows that the logged duration is cut to whole seconds: 3500 ms gives 3s, not 4s.
    h.time.advance(3500);
    SipMessage bye = SipMessage::request("BYE", sipUriOf(ok.header("Contact")));
    bye.addHeader("Via", "SIP/2.0/WS peer.invalid;branch=z9hG4bKbye");
    for (const char* name : {"From", "To", "Call-ID"})
        bye.addHeader(name, ok.header(name));
    bye.addHeader("CSeq", "2 BYE");
    h.server.send(bye);
    ASSERT_TRUE(h.waitFor<SipCallEnded>());
    // A normal end has no reason, so the user has nothing to be told; the log still names the
    // cause and the side that ended the call.
    EXPECT_FALSE(h.eventsOf<SipCallEnded>().first().reason.has_value());
    EXPECT_TRUE(h.logged(
        QStringLiteral("Call in-7 ended — by remote, code 0, cause Bye, reason , connected 3s")));
    // The flag is read through the engine and not through the session, since an ended call takes
    // its media session with it.
    EXPECT_TRUE(*h.engine->closedFlags.first());
}

// The reason in the event comes from the status code and not from the peer's text: 486 gives Busy
// and 603 gives Rejected although both responses say No. That text shows up in the log alone.
TEST(SipUaPhoneTest, PlacedCallsReportTheirOutcome) {
    struct Case {
        const char* name;
        int code; // 200 answers
        std::optional<QString> reason;
        bool connected;
    };
    const QList<Case> cases = {
        {"answered, then hung up here", 200, std::nullopt, true},
        {"busy", 486, QStringLiteral("Busy"), false},
        {"declined", 603, QStringLiteral("Rejected"), false},
    };
    for (const auto& c : cases) {
        SipPhoneHarness h;
        h.peer = [&](const SipMessage& r) -> QList<SipMessage> {
            if (r.method() != "INVITE")
                return {};
            // Ringing comes first, so the answered case also shows that a provisional response
            // does not end or connect the call.
            if (c.code == 200)
                return {FakeSipServer::reply(r, 180, "Ringing"), phoneAnswered(r)};
            return {FakeSipServer::reply(r, c.code, "No")};
        };
        ASSERT_TRUE(h.startRegistered()) << c.name;
        const auto placed = runTask(h.phone->call(QStringLiteral("sip:2000@fake.test")));
        ASSERT_TRUE(placed.has_value() && *placed) << c.name;
        // Checked without waiting: the outgoing call must have been reported by the time call()
        // has its result. The id for the later steps comes from this event.
        ASSERT_EQ(h.eventsOf<SipOutgoingCall>().size(), 1) << c.name;
        const QString id = h.eventsOf<SipOutgoingCall>().first().id;
        EXPECT_TRUE(h.logged(QStringLiteral("Calling sip:2000@fake.test, video: false")));
        if (c.connected) {
            ASSERT_TRUE(h.waitFor<SipCallConnected>()) << c.name;
            // Hanging up sends a BYE, which the harness answers with 200. The event then has no
            // reason, just like a normal end by the peer.
            h.phone->hangUp(id);
            EXPECT_TRUE(h.server.waitForRequests("BYE")) << c.name;
        }
        ASSERT_TRUE(h.waitFor<SipCallEnded>()) << c.name;
        EXPECT_EQ(h.eventsOf<SipCallEnded>().first().reason, c.reason) << c.name;
        EXPECT_EQ(h.eventsOf<SipCallConnected>().size(), c.connected ? 1 : 0) << c.name;
        if (!c.connected) {
            EXPECT_TRUE(h.logged(QStringLiteral("Call ") + id + QStringLiteral(" failed: ") +
                                 *c.reason + QStringLiteral(" — by remote, code ") +
                                 QString::number(c.code) + QStringLiteral(", cause ") + *c.reason +
                                 QStringLiteral(", reason No, never connected")))
                << c.name;
        }
    }
}

TEST(SipUaPhoneTest, CallsThatCannotBePlacedAnswerFalse) {
    SipPhoneHarness h;
    // The phone has not been started, so there is no line to call on. The result is false and the
    // log says why.
    const auto lineDown = runTask(h.phone->call(QStringLiteral("sip:2000@fake.test")));
    ASSERT_TRUE(lineDown.has_value());
    EXPECT_FALSE(*lineDown);
    EXPECT_TRUE(h.logged(QStringLiteral("Call to sip:2000@fake.test not placed — line down")));

    ASSERT_TRUE(h.startRegistered());
    // Now the line is up but the microphone cannot be opened. The phone must find this out before
    // it sends or reports anything, so the checks below expect no INVITE and no outgoing call
    // event.
    h.engine->failDevices = true;
    const auto noDevice = runTask(h.phone->call(QStringLiteral("sip:2000@fake.test"), true));
    ASSERT_TRUE(noDevice.has_value());
    EXPECT_FALSE(*noDevice);
    EXPECT_TRUE(
        h.logged(QStringLiteral("Call to sip:2000@fake.test failed: microphone did not open")));
    EXPECT_TRUE(h.server.requests("INVITE").isEmpty());
    EXPECT_TRUE(h.eventsOf<SipOutgoingCall>().isEmpty());
}

TEST(SipUaPhoneTest, OwnHoldAndMuteAreReportedButThePeersHoldIsNot) {
    SipPhoneHarness h;
    QList<SipMessage> reinvites;
    h.peer = [&](const SipMessage& r) -> QList<SipMessage> {
        if (r.method() != "INVITE")
            return {};
        // Tells a re-INVITE from the first INVITE: inside an established dialog the To header
        // carries the peer's tag, while the first one has none.
        if (!sipHeaderParam(r.header("To"), "tag").isEmpty())
            reinvites.append(r);
        return {phoneAnswered(r)};
    };
    ASSERT_TRUE(h.startRegistered());
    runTask(h.phone->call(QStringLiteral("sip:2000@fake.test")));
    ASSERT_TRUE(h.waitFor<SipCallConnected>());
    const QString id = h.eventsOf<SipCallConnected>().first().id;

    // An unknown id gives false and no event; the count of exactly 1 below would catch a stray
    // one.
    EXPECT_FALSE(h.phone->setHeld(QStringLiteral("unknown"), true));
    EXPECT_TRUE(h.phone->setHeld(id, true));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !reinvites.isEmpty(); }, 5000));
    // Holding offers sendonly audio: this side may still send, but asks the peer to send nothing.
    EXPECT_TRUE(reinvites.first().body().contains("a=sendonly"));
    ASSERT_EQ(h.eventsOf<SipCallHoldChanged>().size(), 1);
    EXPECT_TRUE(h.eventsOf<SipCallHoldChanged>().first().held);
    EXPECT_TRUE(
        h.logged(QStringLiteral("Call ") + id + QStringLiteral(" held: true (sent: true)")));

    // Mute takes effect at once and works by disabling the local audio track, so both the event
    // and the track are checked without a wait.
    h.phone->setMuted(id, true);
    ASSERT_EQ(h.eventsOf<SipCallMuteChanged>().size(), 1);
    EXPECT_TRUE(h.eventsOf<SipCallMuteChanged>().first().muted);
    EXPECT_FALSE(h.engine->sessions.first()
                     ->localStream()
                     ->tracksOf(QStringLiteral("audio"))
                     .first()
                     ->enabled);

    // The peer puts us on hold: answered at once, nothing reported.
    ASSERT_TRUE(h.server.waitForRequests("ACK", 2));
    // The second ACK closes our own hold negotiation. Before that, the peer's offer would cross
    // ours, and SIP has such a request refused.
    const SipMessage ourInvite = h.server.requests("INVITE").first();
    SipMessage peerHold = SipMessage::request("INVITE", sipUriOf(ourInvite.header("Contact")));
    peerHold.addHeader("Via", "SIP/2.0/WS peer.invalid;branch=z9hG4bKhold");
    // In a request from the peer the two ends swap places. Its From is taken from our ACK, because
    // the To of our first INVITE did not have the peer's tag yet.
    peerHold.addHeader("From", h.server.requests("ACK").first().header("To"));
    peerHold.addHeader("To", ourInvite.header("From"));
    peerHold.addHeader("Call-ID", ourInvite.header("Call-ID"));
    // Each side numbers its own requests, so 5 need not follow on from ours. It serves to
    // recognise the phone's response below.
    peerHold.addHeader("CSeq", "5 INVITE");
    // The attribute stands after the m=audio line and so applies to that section.
    peerHold.setBody(kPhoneAudioSdp + "a=sendonly\r\n", "application/sdp");
    h.server.send(peerHold);
    ASSERT_TRUE(h.server.waitForResponses(200));
    EXPECT_EQ(h.server.responses(200).first().cseq(), 5);
    EXPECT_EQ(h.eventsOf<SipCallHoldChanged>().size(), 1);
    EXPECT_TRUE(
        h.logged(QStringLiteral("Re-INVITE: audio true, video false, streams audio:sendonly")));
    EXPECT_TRUE(h.logged(QStringLiteral("Re-INVITE answered: true")));

    // With value_or(true) a missing result fails the check too, so the phone must really have
    // answered false.
    EXPECT_FALSE(runTask(h.phone->setSpeakerOn(true)).value_or(true));
}

// A hold the peer refuses or never answers goes back: the phone reports the former state as
// refused and the call stays usable (an unanswered re-INVITE ends it, as SIP asks).
TEST(SipUaPhoneTest, AHoldThePeerDoesNotTakeIsReportedAsRefused) {
    struct Case {
        const char* name;
        // The peer's reply to the hold re-INVITE.
        std::function<QList<SipMessage>(const SipMessage&)> reply;
        // Virtual milliseconds to pass before the hold fails: 0 if the peer's reply already
        // settles it, or the full transaction timeout if no final reply comes.
        std::int64_t wait;
        bool ends;
    };
    const Case cases[] = {
        {"refused",
         [](const SipMessage& r) {
             return QList{FakeSipServer::reply(r, 488, "Not Acceptable Here")};
         },
         0, false},
        {"trying, then nothing",
         [](const SipMessage& r) { return QList{FakeSipServer::reply(r, 100, "Trying")}; },
         SipUserAgent::kTransactionTimeoutMs, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SipPhoneHarness h;
        QList<SipMessage> reinvites;
        // The first INVITE is accepted, the first re-INVITE gets the reply under test, and later
        // ones are accepted so that the call can prove it still works.
        h.peer = [&](const SipMessage& r) -> QList<SipMessage> {
            if (r.method() != "INVITE")
                return {};
            if (sipHeaderParam(r.header("To"), "tag").isEmpty())
                return {phoneAnswered(r)};
            reinvites.append(r);
            return reinvites.size() == 1 ? c.reply(r) : QList{phoneAnswered(r)};
        };
        ASSERT_TRUE(h.startRegistered());
        runTask(h.phone->call(QStringLiteral("sip:2000@fake.test")));
        ASSERT_TRUE(h.waitFor<SipCallConnected>());
        const QString id = h.eventsOf<SipCallConnected>().first().id;
        ScriptedMediaSession* media = h.engine->sessions.first();

        ASSERT_TRUE(h.phone->setHeld(id, true));
        ASSERT_TRUE(QTest::qWaitFor([&] { return reinvites.size() == 1; }, 5000));
        // The line answers an OPTIONS after it read everything sent before it.
        SipMessage options = SipMessage::request("OPTIONS", "sip:1001@fake.test");
        options.addHeader("Via", "SIP/2.0/WS peer.invalid;branch=z9hG4bKopt");
        options.addHeader("From", "<sip:2000@fake.test>;tag=o");
        options.addHeader("To", "<sip:1001@fake.test>");
        options.addHeader("Call-ID", "options-1");
        options.addHeader("CSeq", "1 OPTIONS");
        // Both messages travel down the same ordered connection, so a 200 to this request proves
        // that the 100 or 488 before it was read. Otherwise the virtual time could jump ahead
        // before the 100 arrived.
        h.server.send(options);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                for (const SipMessage& r : h.server.responses(200)) {
                    if (r.header("Call-ID") == "options-1")
                        return true;
                }
                return false;
            },
            5000));
        // No second offer while the first is out.
        if (c.wait) {
            // Limited to the unanswered case, where the first offer is still open: the change
            // gives false and no event. After a 488 the negotiation is already over and a new hold
            // would be sent.
            EXPECT_FALSE(h.phone->setHeld(id, false));
            EXPECT_EQ(h.eventsOf<SipCallHoldChanged>().size(), 1);
        }
        h.time.advance(c.wait);
        // Two events are expected: held true when the hold is sent, then held false marked as
        // refused. A listener can thus undo what the first event made it show.
        ASSERT_TRUE(h.waitFor<SipCallHoldChanged>(2));
        const QList<SipCallHoldChanged> changes = h.eventsOf<SipCallHoldChanged>();
        EXPECT_TRUE(changes.at(0).held);
        EXPECT_FALSE(changes.at(0).refused);
        EXPECT_FALSE(changes.at(1).held);
        EXPECT_TRUE(changes.at(1).refused);
        if (c.ends) {
            // The ended call took its media session with it.
            ASSERT_TRUE(h.waitFor<SipCallEnded>());
            // The media pointer refers to the session that is now gone, so the checks below must
            // not run.
            continue;
        }
        // The local description must be rolled back as well. If it stayed at sendonly, the media
        // would remain on hold although the phone reports otherwise.
        EXPECT_TRUE(media->description().contains("a=sendrecv"));
        // The call takes the next hold.
        EXPECT_TRUE(h.eventsOf<SipCallEnded>().isEmpty());
        ASSERT_TRUE(h.phone->setHeld(id, true));
        ASSERT_TRUE(QTest::qWaitFor([&] { return reinvites.size() == 2; }, 5000));
        ASSERT_TRUE(h.server.waitForRequests("ACK", 2));
        // The count is now 3: held, put back as refused, and held again.
        EXPECT_EQ(h.eventsOf<SipCallHoldChanged>().size(), 3);
        EXPECT_TRUE(h.eventsOf<SipCallHoldChanged>().last().held);
    }
}

TEST(SipUaPhoneTest, VideoUpgradeWaitsForABusyNegotiationThenGivesUp) {
    SipPhoneHarness h;
    bool answerReinvites = false;
    QList<SipMessage> reinvites;
    h.peer = [&](const SipMessage& r) -> QList<SipMessage> {
        if (r.method() != "INVITE")
            return {};
        if (sipHeaderParam(r.header("To"), "tag").isEmpty())
            return {phoneAnswered(r)};
        reinvites.append(r);
        // Read through a reference on each request, so setting the flag later changes the script
        // in the middle of the call.
        if (!answerReinvites)
            return {}; // our hold stays unanswered
        SipMessage ok = phoneAnswered(r);
        // The rtpmap line names payload 96 as VP8, which is where the codec in the phone's log
        // line comes from.
        ok.setBody(kPhoneVideoSdp + "a=rtpmap:96 VP8/90000\r\n", "application/sdp");
        return {ok};
    };
    ASSERT_TRUE(h.startRegistered());
    runTask(h.phone->call(QStringLiteral("sip:2000@fake.test")));
    ASSERT_TRUE(h.waitFor<SipCallConnected>());
    const QString id = h.eventsOf<SipCallConnected>().first().id;
    ScriptedMediaSession* media = h.engine->sessions.first();

    ASSERT_TRUE(h.phone->setHeld(id, true));
    ASSERT_TRUE(QTest::qWaitFor([&] { return reinvites.size() == 1; }, 5000));
    // The task cannot finish until the virtual time moves, so it is started here and polled with
    // isDone() while the test advances the clock.
    TaskResult<bool> upgrade(h.phone->addVideo(id));
    // The camera's sender is added before the re-INVITE can go out, so giving up has to remove it
    // again.
    EXPECT_EQ(media->senders.size(), 1);
    // The first try happens at once, so n tries have n - 1 waits between them; with 4 tries, for
    // example, there would be 3. The task must still be open before each wait and done right after
    // the last try, with no further delay.
    for (int wait = 0; wait < SipUaPhone::videoReinviteAttempts - 1; ++wait) {
        EXPECT_FALSE(upgrade.isDone()) << wait;
        h.time.advance(SipUaPhone::videoReinviteRetryMs);
    }
    ASSERT_TRUE(upgrade.isDone());
    EXPECT_FALSE(upgrade.get());
    // Giving up leaves the call as it was: the sender is removed and the camera track stopped. The
    // single re-INVITE counted below is still the hold.
    EXPECT_TRUE(media->senders.isEmpty());
    EXPECT_TRUE(media->camera->tracks.first()->stopped);
    EXPECT_EQ(reinvites.size(), 1);
    EXPECT_TRUE(
        h.logged(QStringLiteral("Call ") + id + QStringLiteral(" video re-INVITE not sent")));
    EXPECT_TRUE(h.logged(QStringLiteral("Call ") + id +
                         QStringLiteral(" camera opened: 1 video track(s), test pattern")));

    // Once the negotiation is free the upgrade goes out at the first try.
    answerReinvites = true;
    // The late answer to the hold frees the negotiation. The second ACK, after the one for the
    // call itself, shows that the phone has processed it.
    h.server.send(phoneAnswered(reinvites.first()));
    ASSERT_TRUE(h.server.waitForRequests("ACK", 2));
    // The call has reported streams before, so the upgrade is measured as exactly one more.
    const int streamsBefore = h.eventsOf<SipCallStream>().size();
    const auto upgraded = runTask(h.phone->addVideo(id));
    ASSERT_TRUE(upgraded.has_value());
    EXPECT_TRUE(*upgraded);
    EXPECT_TRUE(
        h.logged(QStringLiteral("Call ") + id + QStringLiteral(" video re-INVITE sent (try 1)")));
    ASSERT_EQ(h.eventsOf<SipCallStream>().size(), streamsBefore + 1);
    EXPECT_TRUE(h.eventsOf<SipCallStream>().last().isLocal);
    EXPECT_EQ(h.eventsOf<SipCallStream>().last().stream, media->camera);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return h.logged(QStringLiteral(" video re-INVITE answered — streams audio:sendrecv, "
                                           "video:sendrecv, video codecs VP8"));
        },
        5000));

    // Five seconds after the answer the video packets are counted, audio left out.
    media->stats = QList<QVariantMap>{
        {{"type", "outbound-rtp"}, {"kind", "video"}, {"packetsSent", 120}},
        {{"type", "outbound-rtp"}, {"kind", "audio"}, {"packetsSent", 999}},
        {{"type", "inbound-rtp"}, {"mediaType", "video"}, {"packetsReceived", 80}},
        {{"type", "inbound-rtp"}, {"kind", "video"}, {"packetsReceived", 5}},
        {{"type", "candidate-pair"}, {"kind", "video"}, {"packetsSent", 7}},
    };
    // The delay runs from the answer, so the wait above has to come first. One outbound video
    // entry gives 120 sent; the inbound ones give 80 + 5 = 85, with either kind or mediaType
    // accepted as the media type. The 999 audio packets and the 7 of the candidate pair are left
    // out.
    h.time.advance(SipUaPhone::videoStatsDelayMs);
    EXPECT_TRUE(h.logged(QStringLiteral("Call ") + id +
                         QStringLiteral(" video packets — sent 120, received 85")));

    media->cameraWorks = false;
    TaskResult<bool> noCamera(h.phone->addVideo(id));
    // A camera that does not open ends the task at once, with no retries and no virtual time
    // needed.
    ASSERT_TRUE(noCamera.isDone());
    EXPECT_FALSE(noCamera.get());
    EXPECT_TRUE(
        h.logged(QStringLiteral("Call ") + id + QStringLiteral(" camera failed: no camera")));
    EXPECT_FALSE(runTask(h.phone->addVideo(QStringLiteral("unknown"))).value_or(true));
}

TEST(SipUaPhoneTest, StopHangsUpUnregistersAndFallsSilent) {
    SipPhoneHarness h;
    h.peer = [&](const SipMessage& r) -> QList<SipMessage> {
        return r.method() == "INVITE" ? QList{phoneAnswered(r)} : QList<SipMessage>{};
    };
    ASSERT_TRUE(h.startRegistered());
    runTask(h.phone->call(QStringLiteral("sip:2000@fake.test")));
    ASSERT_TRUE(h.waitFor<SipCallConnected>());
    // Taken before stop() to show that the phone reports nothing more, not even the end of the
    // call it hangs up.
    const int before = h.events.size();

    TaskResult<void> stopped(h.phone->stop());
    // The BYE must go out before the connection is closed, or the peer would be left in the call.
    ASSERT_TRUE(h.server.waitForRequests("BYE"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return stopped.isDone(); }, 5000));
    // A REGISTER with Expires 0 removes the binding, so the server does not go on routing calls to
    // a phone that has left.
    EXPECT_EQ(h.server.requests("REGISTER").last().header("Expires"), "0");
    EXPECT_TRUE(h.server.waitForNoClients());
    EXPECT_TRUE(h.phone->isClosed());
    EXPECT_EQ(h.events.size(), before);
    EXPECT_TRUE(*h.engine->closedFlags.first());

    // A stopped phone stays stopped.
    const auto statusesBefore = h.statuses;
    // Neither a status change nor a new connection may follow, which the two checks below confirm.
    runTask(h.phone->start(h.session()));
    EXPECT_EQ(h.statuses, statusesBefore);
    EXPECT_TRUE(h.server.waitForNoClients());
}

} // namespace

// Sharing swaps the video sender's source for the screen and back, with the camera's flag kept.
TEST(SipUaPhoneTest, ScreenSharingReplacesTheCameraAndGivesItBackAsItWas) {
    SipPhoneHarness h;
    h.peer = [](const SipMessage& r) -> QList<SipMessage> {
        if (r.method() != "INVITE")
            return {};
        return {phoneAnswered(r)};
    };
    ASSERT_TRUE(h.startRegistered());
    runTask(h.phone->call(QStringLiteral("sip:2000@fake.test"), true));
    ASSERT_TRUE(h.waitFor<SipCallConnected>());
    const QString id = h.eventsOf<SipCallConnected>().first().id;
    ScriptedMediaSession* media = h.engine->sessions.first();
    // Holding the track keeps it readable after the sender has switched to another one.
    const auto camera = media->videoSenderTrack();
    ASSERT_TRUE(camera);
    // The camera is turned off before sharing so that there is a state to restore: a plain restart
    // would bring it back enabled.
    h.phone->setCameraEnabled(id, false);

    // Without access: the host is asked for it and nothing is shared.
    h.screenAccess = false;
    EXPECT_FALSE(
        runTask(h.phone->startScreenShare(id, QStringLiteral("window:42"))).value_or(nullptr));
    EXPECT_EQ(h.hostCalls, QStringList({"hasAccess", "requestAccess"}));
    EXPECT_TRUE(
        h.logged(QStringLiteral("Call ") + id + " screen share: no Screen Recording access"));
    // A refusal must leave the call untouched: the sender keeps its track and the camera is not
    // stopped.
    EXPECT_EQ(media->replacements, 0);
    EXPECT_FALSE(camera->stopped);

    h.screenAccess = true;
    const MediaStreamPtr screen =
        runTask(h.phone->startScreenShare(id, QStringLiteral("window:42"))).value_or(nullptr);
    ASSERT_TRUE(screen);
    EXPECT_EQ(media->videoSenderTrack(), screen->tracks.first());
    EXPECT_EQ(media->screenFrameRate, 15.0);
    EXPECT_TRUE(camera->stopped) << "the camera is off while sharing";
    EXPECT_TRUE(h.logged(QStringLiteral("Call ") + id + " sharing screen window:42"));
    // A second share of the same call does nothing.
    EXPECT_FALSE(
        runTask(h.phone->startScreenShare(id, QStringLiteral("window:7"))).value_or(nullptr));

    // Counted just before sharing stops, so the returning camera must show up as exactly one new
    // local stream.
    const int localStreams = h.eventsOf<SipCallStream>().size();
    EXPECT_TRUE(runTask(h.phone->stopScreenShare(id)).value_or(false));
    EXPECT_TRUE(screen->tracks.first()->stopped);
    ASSERT_TRUE(media->camera);
    // This is a newly opened track, since the earlier one was stopped when sharing began. The
    // disabled flag therefore has to be carried over to it.
    const auto back = media->camera->tracks.first();
    EXPECT_EQ(media->videoSenderTrack(), back);
    EXPECT_FALSE(back->enabled) << "the camera comes back disabled, as it was";
    ASSERT_EQ(h.eventsOf<SipCallStream>().size(), localStreams + 1);
    EXPECT_TRUE(h.eventsOf<SipCallStream>().last().isLocal);
    EXPECT_EQ(h.eventsOf<SipCallStream>().last().stream, media->camera);
    EXPECT_TRUE(
        h.logged(QStringLiteral("Call ") + id + " screen share stopped, camera back: true"));
    // The new camera answers the camera toggle.
    h.phone->setCameraEnabled(id, true);
    EXPECT_TRUE(back->enabled);
    // Sharing has already stopped, so a second stop has nothing to give back and answers false.
    EXPECT_FALSE(runTask(h.phone->stopScreenShare(id)).value_or(true));
}

// An audio call has no video sender; a capture that fails and a call that ends stop sharing.
TEST(SipUaPhoneTest, ScreenSharingNeedsAVideoSenderAndEndsWithTheCall) {
    SipPhoneHarness h;
    h.peer = [](const SipMessage& r) -> QList<SipMessage> {
        if (r.method() != "INVITE")
            return {};
        return {phoneAnswered(r)};
    };
    ASSERT_TRUE(h.startRegistered());
    runTask(h.phone->call(QStringLiteral("sip:2000@fake.test")));
    ASSERT_TRUE(h.waitFor<SipCallConnected>());
    const QString audioId = h.eventsOf<SipCallConnected>().first().id;
    EXPECT_FALSE(
        runTask(h.phone->startScreenShare(audioId, QStringLiteral("window:42"))).value_or(nullptr));
    EXPECT_TRUE(h.logged(QStringLiteral("Call ") + audioId + " has no video sender to share on"));
    // The sender is checked before the access, so the user is not asked for screen recording on a
    // call that could not share anyway.
    EXPECT_TRUE(h.hostCalls.isEmpty());
    h.phone->hangUp(audioId);
    ASSERT_TRUE(h.waitFor<SipCallEnded>());

    runTask(h.phone->call(QStringLiteral("sip:2000@fake.test"), true));
    // The count includes the audio call above, so 2 stands for the new call. For the same reason
    // the id and the session are taken from the end of their lists.
    ASSERT_TRUE(h.waitFor<SipCallConnected>(2));
    const QString id = h.eventsOf<SipCallConnected>().last().id;
    ScriptedMediaSession* media = h.engine->sessions.last();
    media->screensWork = false;
    EXPECT_FALSE(runTask(h.phone->startScreenShare(id, QStringLiteral("screen:0,0,640,480")))
                     .value_or(nullptr));
    EXPECT_TRUE(h.logged(QStringLiteral("Call ") + id + " screen capture failed: no display"));
    // A failed capture must not leave the call marked as sharing, or the next attempt would be
    // turned down as a second share.
    media->screensWork = true;
    const MediaStreamPtr screen =
        runTask(h.phone->startScreenShare(id, QStringLiteral("screen:0,0,640,480")))
            .value_or(nullptr);
    ASSERT_TRUE(screen);
    h.phone->hangUp(id);
    ASSERT_TRUE(h.waitFor<SipCallEnded>(2));
    // The stream is still held here, so its track can be checked after the call has gone. Hanging
    // up has to stop the capture itself, because nobody calls stopScreenShare first.
    EXPECT_TRUE(screen->tracks.first()->stopped);
    EXPECT_FALSE(runTask(h.phone->stopScreenShare(id)).value_or(true));
}
