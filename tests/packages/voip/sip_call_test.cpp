/*
 * Drives real SipUserAgent calls against a fake server that runs in the same process. The harness
 * registers the agent, passes each request other than REGISTER to a script set by the test, and
 * writes down the signals of each call under its id. Messages travel through the event loop, so
 * tests wait for them with a limit in real time, while the agent's own timers run on virtual time
 * and move only when a test advances it. The second harness starts from a confirmed call, for the
 * tests of re-INVITEs.
 */
#include "fake_sip_server.h"
#include "sip_user_agent.h"

#include "framework/async/virtual_time_source.h"

#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Offer and answer differ by the candidate line, so comparing a call's SDP shows which of the two
// it holds.
const QByteArray kCallOfferSdp = "v=0\r\nm=audio 9 UDP/TLS/RTP/SAVPF 111\r\na=sendrecv\r\n";
const QByteArray kCallAnswerSdp = "v=0\r\nm=audio 9 UDP/TLS/RTP/SAVPF 111\r\na=sendrecv\r\n"
                                  "a=candidate:1 1 UDP 1 127.0.0.1 4000 typ host\r\n";

// Everything a call reported.
struct SipCallRecord {
    QList<int> progress;
    // Counted, so that a test can also state that a call was never confirmed.
    int confirmed = 0;
    // Empty until the call has ended; waitForEnd() polls for it.
    std::optional<SipCallEnd> end;
    QList<QByteArray> reinvites;
};

// A registered agent with a server to talk to. The constructor returns once registration has
// succeeded or five seconds have passed, so tests can place or receive calls right away.
class SipCallHarness {
public:
    SipCallHarness() : agent(time) {
        EXPECT_TRUE(server.listen());
        // REGISTER is always accepted here, so a test's script only has to deal with calls. peer
        // is read anew for each request and may be set after construction; without it a request
        // gets no reply.
        server.setResponder([this](const SipMessage& request) {
            if (request.method() == "REGISTER")
                return FakeSipServer::acceptRegister(request);
            return peer ? peer(request) : QList<SipMessage>{};
        });
        // Incoming calls get their recorders inside the signal itself, before the agent goes on,
        // so later signals of the call are not missed.
        QObject::connect(&agent, &SipUserAgent::incomingCall, &agent,
                         [this](SipCall* call) { watch(call); });
        SipUserAgentSettings settings;
        settings.wsUrl = server.url();
        settings.user = "1001";
        settings.domain = "fake.test";
        settings.password = "pw";
        settings.userAgent = "Quorvane";
        // Connected before start(), so that no change of state can pass unseen.
        QObject::connect(&agent, &SipUserAgent::registrationStateChanged, &agent,
                         [this](const QString& state) { registered = state == kSipRegistered; });
        agent.start(settings);
        // Waiting runs the event loop, which the server and the agent both need to exchange
        // messages.
        EXPECT_TRUE(QTest::qWaitFor([this] { return registered; }, 5000));
    }

    SipCall* watch(SipCall* call) {
        current = call;
        auto& record = records[call->id()];
        QObject::connect(call, &SipCall::progress, &agent,
                         [&record](int code) { record.progress.append(code); });
        QObject::connect(call, &SipCall::confirmed, &agent, [&record] { ++record.confirmed; });
        QObject::connect(call, &SipCall::ended, &agent,
                         [&record](const SipCallEnd& end) { record.end = end; });
        QObject::connect(call, &SipCall::reinviteReceived, &agent,
                         [&record](const QByteArray& sdp) { record.reinvites.append(sdp); });
        return call;
    }

    // Sends the standard offer to the peer; extra headers go into the INVITE. The call is watched
    // before control returns to the event loop, so replies from the server arrive with the
    // recorders in place.
    SipCall* place(const QList<SipHeader>& extra = {}) {
        SipCall* call = agent.call("sip:2000@fake.test", kCallOfferSdp, extra);
        EXPECT_NE(call, nullptr);
        return watch(call);
    }

    // An id that is not known yet gets an empty record, so a test may ask before anything was
    // reported.
    SipCallRecord& record(const QByteArray& id) { return records[id]; }
    // Returns false when five seconds of real time pass without an end. Tests have to assert the
    // result before they read the end.
    bool waitForEnd(const QByteArray& id) {
        return QTest::qWaitFor([&] { return records[id].end.has_value(); }, 5000);
    }
    bool waitForConfirmed(const QByteArray& id) {
        return QTest::qWaitFor([&] { return records[id].confirmed > 0; }, 5000);
    }

    // An INVITE of the peer to our line.
    SipMessage peerInvite(const QByteArray& callId, const QByteArray& sdp = kCallOfferSdp) {
        SipMessage invite = SipMessage::request("INVITE", agent.contactUri());
        // The branch must start with z9hG4bK, the mark of RFC 3261 transactions. Adding the
        // Call-ID makes it differ from call to call.
        invite.addHeader("Via", "SIP/2.0/WS peer.invalid;branch=z9hG4bK" + callId);
        // Our 200 has to repeat this header, which the incoming call test checks.
        invite.addHeader("Record-Route", "<sip:127.0.0.1;lr>");
        invite.addHeader("From", "\"Peer\" <sip:2000@fake.test>;tag=peer-" + callId);
        // No tag here: that makes the request open a new dialog, and our side adds its tag in the
        // replies.
        invite.addHeader("To", "<sip:1001@fake.test>");
        invite.addHeader("Call-ID", callId);
        // The peer's later requests build on this number: the ACK repeats 10 and the BYE takes 11.
        invite.addHeader("CSeq", "10 INVITE");
        invite.addHeader("Contact", "<sip:2000@peer.invalid;transport=ws>");
        invite.setBody(sdp, "application/sdp");
        return invite;
    }
    // An in-dialog request of the peer on a call it opened with peerInvite.
    SipMessage peerRequest(const QByteArray& method, const SipMessage& ourOk, int cseq) {
        // In-dialog requests go to the Contact of our 200. From and To are copied as they are,
        // since the peer was the caller and its requests keep that direction; To already carries
        // our tag. For a call that we placed, the two have to be swapped.
        SipMessage request = SipMessage::request(method, sipUriOf(ourOk.header("Contact")));
        // Method and number together give each request its own transaction.
        request.addHeader("Via", "SIP/2.0/WS peer.invalid;branch=z9hG4bK" + method +
                                     QByteArray::number(cseq));
        request.addHeader("From", ourOk.header("From"));
        request.addHeader("To", ourOk.header("To"));
        request.addHeader("Call-ID", ourOk.header("Call-ID"));
        request.addHeader("CSeq", QByteArray::number(cseq) + ' ' + method);
        return request;
    }

    // Stands before agent, which is constructed from it: members are built in this order and
    // destroyed in reverse, so the clock outlives the agent.
    VirtualTimeSource time;
    FakeSipServer server;
    SipUserAgent agent;
    bool registered = false;
    // The peer's script: takes a request and returns the replies to send, in order. An empty list
    // means silence.
    std::function<QList<SipMessage>(const SipMessage&)> peer;
    QHash<QByteArray, SipCallRecord> records;
    // The call seen last, placed or incoming. It turns null when the call object is deleted.
    QPointer<SipCall> current;
};

// Accepts an INVITE. The Contact given here becomes the target of our later requests in the
// dialog, which is why ACKs and re-INVITEs are expected at peer.invalid.
SipMessage answered(const SipMessage& invite, const QByteArray& sdp = kCallAnswerSdp) {
    SipMessage ok = FakeSipServer::reply(invite, 200, "OK");
    ok.addHeader("Contact", "<sip:2000@peer.invalid;transport=ws>");
    ok.setBody(sdp, "application/sdp");
    return ok;
}

TEST(SipCallTest, PlacedCallIsAnsweredAcknowledgedAndHungUp) {
    SipCallHarness h;
    // Only INVITE and BYE get replies; an ACK must stay without one.
    h.peer = [](const SipMessage& r) -> QList<SipMessage> {
        if (r.method() != "INVITE")
            return r.method() == "BYE" ? QList{FakeSipServer::reply(r, 200, "OK")}
                                       : QList<SipMessage>{};
        SipMessage ok = answered(r);
        // Gives two Record-Route headers with proxy-b above proxy-a. The caller must use them from
        // the bottom up, so proxy-a is expected first in Route.
        ok.setHeader("Record-Route", "<sip:proxy-b.test;lr>");
        ok.addHeader("Record-Route", "<sip:proxy-a.test;lr>");
        return {FakeSipServer::reply(r, 100, "Trying"), FakeSipServer::reply(r, 180, "Ringing"),
                ok};
    };
    SipCall* call = h.place({{"X-Test", "1"}});
    // Kept apart from the call, because the record is still needed after the call has ended.
    const QByteArray id = call->id();
    ASSERT_TRUE(h.waitForConfirmed(id));
    // The 100 is not reported as progress; it only says that the next hop has the request.
    EXPECT_EQ(h.record(id).progress, QList<int>{180});
    EXPECT_EQ(call->remoteSdp(), kCallAnswerSdp);

    const SipMessage invite = h.server.requests("INVITE").first();
    EXPECT_EQ(invite.header("X-Test"), "1");
    EXPECT_EQ(invite.header("Content-Type"), "application/sdp");
    EXPECT_TRUE(sipUriOf(invite.header("Contact")).endsWith(".invalid;transport=ws"));
    ASSERT_TRUE(h.server.waitForRequests("ACK"));
    const SipMessage ack = h.server.requests("ACK").first();
    EXPECT_EQ(ack.requestUri(), "sip:2000@peer.invalid;transport=ws");
    // The ACK of a 2xx keeps the INVITE's number and changes just the method.
    EXPECT_EQ(ack.header("CSeq"), invite.header("CSeq").replace("INVITE", "ACK"));
    EXPECT_FALSE(sipHeaderParam(ack.header("To"), "tag").isEmpty());
    // The route set is the Record-Route reversed.
    EXPECT_EQ(ack.headerValues("Route"),
              (QList<QByteArray>{"<sip:proxy-a.test;lr>", "<sip:proxy-b.test;lr>"}));

    call->terminate();
    ASSERT_TRUE(h.server.waitForRequests("BYE"));
    const SipMessage bye = h.server.requests("BYE").first();
    // The BYE is the next request in the dialog after the INVITE, so it counts one up; the ACK in
    // between took no number of its own.
    EXPECT_EQ(bye.cseq(), invite.cseq() + 1);
    EXPECT_EQ(bye.headerValues("Route"), ack.headerValues("Route"));
    ASSERT_TRUE(h.record(id).end.has_value());
    // Hanging up a confirmed call is a normal end, not a failure.
    EXPECT_FALSE(h.record(id).end->failed);
    EXPECT_EQ(h.record(id).end->originator, SipOriginator::Local);
}

TEST(SipCallTest, FailedCallsCarryTheirCauseAndAreAcknowledged) {
    struct Case {
        int code;
        QByteArray reason;
        QString cause;
    };
    // 486, 603 and 404 have causes of their own, while 500 gets the general text. The exact status
    // stays readable in statusCode.
    const QList<Case> cases = {
        {486, "Busy Here", QStringLiteral("Busy")},
        {603, "Decline", QStringLiteral("Rejected")},
        {404, "Not Found", QStringLiteral("Not Found")},
        {500, "Server Error", QStringLiteral("SIP Failure Code")},
    };
    for (const auto& c : cases) {
        // A new harness per code, so that first() below finds this case's requests and not those
        // of an earlier one.
        SipCallHarness h;
        h.peer = [&](const SipMessage& r) -> QList<SipMessage> {
            if (r.method() != "INVITE")
                return {};
            return {FakeSipServer::reply(r, c.code, c.reason)};
        };
        const QByteArray id = h.place()->id();
        ASSERT_TRUE(h.waitForEnd(id)) << c.code;
        const SipCallEnd end = *h.record(id).end;
        EXPECT_TRUE(end.failed);
        EXPECT_EQ(end.originator, SipOriginator::Remote);
        EXPECT_EQ(end.statusCode, c.code);
        EXPECT_EQ(end.cause, c.cause);
        // Each final reply to an INVITE has to be acknowledged, or the peer would keep repeating
        // it.
        ASSERT_TRUE(h.server.waitForRequests("ACK")) << c.code;
        // The ACK of a failure belongs to the INVITE's transaction.
        EXPECT_EQ(sipHeaderParam(h.server.requests("ACK").first().header("Via"), "branch"),
                  sipHeaderParam(h.server.requests("INVITE").first().header("Via"), "branch"));
        // A refusal must not look like an answered call at any point.
        EXPECT_EQ(h.record(id).confirmed, 0);
    }
}

TEST(SipCallTest, AChallengedInviteIsSentAgainWithCredentials) {
    SipCallHarness h;
    h.peer = [](const SipMessage& r) -> QList<SipMessage> {
        if (r.method() != "INVITE")
            return {};
        // The first INVITE has no credentials and is challenged; the repeated one is accepted only
        // if its credentials fit the user and password given to the agent.
        if (!FakeSipServer::authorizes(r, "inv", "1001", "pw"))
            return {FakeSipServer::challenge(r, "inv", true, false, true)};
        return {answered(r)};
    };
    const QByteArray id = h.place()->id();
    ASSERT_TRUE(h.waitForConfirmed(id));
    const QList<SipMessage> invites = h.server.requests("INVITE");
    ASSERT_EQ(invites.size(), 2);
    // The repeated INVITE is a new request in SIP's terms and needs a higher number.
    EXPECT_EQ(invites.at(1).cseq(), invites.at(0).cseq() + 1);
    EXPECT_TRUE(invites.at(1).hasHeader("Proxy-Authorization"));
    // Two ACKs are due: the first for the challenge, the second for the 200, which must carry the
    // second INVITE's number.
    ASSERT_TRUE(h.server.waitForRequests("ACK", 2));
    EXPECT_EQ(h.server.requests("ACK").at(1).cseq(), invites.at(1).cseq());
}

TEST(SipCallTest, HangingUpARingingCallCancelsIt) {
    // The second round hangs up before the event loop has run, so no ringing has been seen. SIP
    // allows a CANCEL only after a provisional reply, and the scripted 180 provides it in both
    // rounds.
    for (const bool cancelBeforeRinging : {false, true}) {
        SipCallHarness h;
        QList<SipMessage> pendingInvite;
        h.peer = [&](const SipMessage& r) -> QList<SipMessage> {
            if (r.method() == "INVITE") {
                // Kept so that the 487 can be built from it later; the script itself never gives a
                // final reply.
                pendingInvite = {r};
                return {FakeSipServer::reply(r, 180, "Ringing")};
            }
            return {};
        };
        SipCall* call = h.place();
        const QByteArray id = call->id();
        if (cancelBeforeRinging)
            call->terminate();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !pendingInvite.isEmpty(); }, 5000));
        if (!cancelBeforeRinging) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return !h.record(id).progress.isEmpty(); }, 5000));
            call->terminate();
        }
        ASSERT_TRUE(h.server.waitForRequests("CANCEL")) << cancelBeforeRinging;
        const SipMessage cancel = h.server.requests("CANCEL").first();
        const SipMessage& invite = pendingInvite.first();
        // A CANCEL is matched to its INVITE by request URI, the Via with its branch, and the CSeq
        // number. If one differed, the peer could not tell which request to stop.
        EXPECT_EQ(cancel.requestUri(), invite.requestUri());
        EXPECT_EQ(cancel.header("Via"), invite.header("Via"));
        EXPECT_EQ(cancel.header("CSeq"), QByteArray::number(invite.cseq()) + " CANCEL");
        // Two transactions are closed here: the 200 answers the CANCEL, the 487 is the final reply
        // to the INVITE.
        h.server.send(FakeSipServer::reply(cancel, 200, "OK"));
        h.server.send(FakeSipServer::reply(invite, 487, "Request Terminated"));
        ASSERT_TRUE(h.waitForEnd(id));
        // The last reply came from the peer, yet the end counts as ours because we hung up.
        EXPECT_EQ(h.record(id).end->originator, SipOriginator::Local);
        EXPECT_EQ(h.record(id).end->cause, QStringLiteral("Canceled"));
        EXPECT_TRUE(h.server.waitForRequests("ACK"));
    }
}

TEST(SipCallTest, IncomingCallRingsIsAnsweredAndEndedByThePeer) {
    SipCallHarness h;
    h.server.send(h.peerInvite("in-1"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !h.current.isNull(); }, 5000));
    SipCall* call = h.current;
    EXPECT_EQ(call->direction(), SipCall::Direction::Incoming);
    // The offer can be read before the call is answered, which an answer made from it depends on.
    EXPECT_EQ(call->remoteSdp(), kCallOfferSdp);
    ASSERT_TRUE(h.server.waitForResponses(180));
    EXPECT_EQ(h.server.responses(100).size(), 1);
    // This tag identifies our side of the dialog. The 200 has to repeat it, since another tag
    // would mean another dialog to the peer.
    const QByteArray ourTag = sipHeaderParam(h.server.responses(180).first().header("To"), "tag");
    EXPECT_FALSE(ourTag.isEmpty());

    call->answer(kCallAnswerSdp);
    ASSERT_TRUE(h.server.waitForResponses(200));
    const SipMessage ok = h.server.responses(200).first();
    EXPECT_EQ(ok.body(), kCallAnswerSdp);
    EXPECT_EQ(sipHeaderParam(ok.header("To"), "tag"), ourTag);
    EXPECT_EQ(ok.header("Record-Route"), "<sip:127.0.0.1;lr>");
    // Sending the 200 is not enough: the call is confirmed only when the peer's ACK arrives.
    EXPECT_EQ(h.record("in-1").confirmed, 0);

    // The ACK takes the INVITE's number 10, and the BYE after it takes 11.
    h.server.send(h.peerRequest("ACK", ok, 10));
    ASSERT_TRUE(h.waitForConfirmed("in-1"));
    h.server.send(h.peerRequest("BYE", ok, 11));
    ASSERT_TRUE(h.waitForEnd("in-1"));
    EXPECT_FALSE(h.record("in-1").end->failed);
    EXPECT_EQ(h.record("in-1").end->originator, SipOriginator::Remote);
    // The first 200 accepted the call, the second answers the BYE.
    EXPECT_TRUE(h.server.waitForResponses(200, 2));
}

TEST(SipCallTest, UnansweredIncomingCallsEndByCancelDeclineOrMissingAck) {
    enum class Ending { PeerCancels, WeDecline, NoAck };
    struct Case {
        Ending ending;
        int expectedResponse;
        SipOriginator originator;
        QString cause;
    };
    // expectedResponse is the final reply to the peer's INVITE. Without an ACK this is still the
    // 200, though the call then ends as failed with System as originator.
    const QList<Case> cases = {
        {Ending::PeerCancels, 487, SipOriginator::Remote, QStringLiteral("Canceled")},
        {Ending::WeDecline, 603, SipOriginator::Local, QStringLiteral("Rejected")},
        {Ending::NoAck, 200, SipOriginator::System, QStringLiteral("No ACK")},
    };
    for (const auto& c : cases) {
        SipCallHarness h;
        const SipMessage invite = h.peerInvite("in-2");
        h.server.send(invite);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !h.current.isNull(); }, 5000));
        switch (c.ending) {
        case Ending::PeerCancels: {
            SipMessage cancel = SipMessage::request("CANCEL", invite.requestUri());
            // Copied from the INVITE so that the CANCEL matches its transaction, with the same
            // number 10 in CSeq.
            for (const char* name : {"Via", "From", "To", "Call-ID"})
                cancel.addHeader(name, invite.header(name));
            cancel.addHeader("CSeq", "10 CANCEL");
            h.server.send(cancel);
            break;
        }
        case Ending::WeDecline:
            h.current->terminate();
            break;
        case Ending::NoAck:
            h.current->answer(kCallAnswerSdp);
            ASSERT_TRUE(h.server.waitForResponses(200));
            // Moves the virtual clock to the limit without a real wait. Our 200 has accepted the
            // call, so it must be closed with a BYE and not with another reply.
            h.time.advance(SipCall::kAckTimeoutMs);
            EXPECT_TRUE(h.server.waitForRequests("BYE"));
            break;
        }
        ASSERT_TRUE(h.waitForEnd("in-2"));
        EXPECT_TRUE(h.server.waitForResponses(c.expectedResponse));
        EXPECT_TRUE(h.record("in-2").end->failed);
        EXPECT_EQ(h.record("in-2").end->originator, c.originator);
        EXPECT_EQ(h.record("in-2").end->cause, c.cause);
    }
}

// An established call placed by us, with the peer's answer to every re-INVITE scripted.
class SipReinviteHarness : public SipCallHarness {
public:
    SipReinviteHarness() {
        // A To tag tells the two kinds of INVITE apart: without one it opens the call and is
        // accepted, with one it is a re-INVITE and goes to the test's script.
        peer = [this](const SipMessage& r) -> QList<SipMessage> {
            if (r.method() != "INVITE")
                return {};
            if (sipHeaderParam(r.header("To"), "tag").isEmpty())
                return {answered(r)};
            return reinviteAnswer ? reinviteAnswer(r) : QList<SipMessage>{};
        };
        // Placed only after the script is set; otherwise nobody would answer the INVITE and the
        // wait would run out.
        call = place();
        EXPECT_TRUE(waitForConfirmed(call->id()));
    }
    // While this is empty a re-INVITE stays unanswered, which keeps a renegotiation open for as
    // long as a test needs it.
    std::function<QList<SipMessage>(const SipMessage&)> reinviteAnswer;
    SipCall* call = nullptr;
    // Gets one entry per callback, so its size also shows whether a callback ran twice or ran for
    // a refused request.
    QList<std::pair<bool, QByteArray>> outcomes;
    SipCall::RenegotiationDone recordOutcome() {
        return [this](bool ok, const QByteArray& sdp) { outcomes.append({ok, sdp}); };
    }
};

TEST(SipCallTest, OwnReinviteIsAnsweredAndBlocksAnotherUntilThen) {
    SipReinviteHarness h;
    const QByteArray held = "v=0\r\nm=audio 9 UDP/TLS/RTP/SAVPF 111\r\na=sendonly\r\n";
    // No script is set for re-INVITEs, so this one stays pending until the test answers it by
    // hand.
    ASSERT_TRUE(h.call->renegotiate(held, h.recordOutcome()));
    ASSERT_TRUE(h.server.waitForRequests("INVITE", 2));
    const SipMessage reinvite = h.server.requests("INVITE").at(1);
    EXPECT_EQ(reinvite.body(), held);
    EXPECT_FALSE(sipHeaderParam(reinvite.header("To"), "tag").isEmpty());
    EXPECT_EQ(reinvite.requestUri(), "sip:2000@peer.invalid;transport=ws");
    EXPECT_TRUE(h.call->isRenegotiating());
    // Refused through the return value alone: its callback must not run, which the single outcome
    // at the end confirms.
    EXPECT_FALSE(h.call->renegotiate(kCallOfferSdp, h.recordOutcome()));

    // The peer's own re-INVITE meanwhile is glare.
    SipMessage crossing = h.peerRequest("INVITE", answered(h.call->initialInvite()), 5);
    crossing.setHeader("From", reinvite.header("To"));
    crossing.setHeader("To", reinvite.header("From"));
    h.server.send(crossing);
    ASSERT_TRUE(h.server.waitForResponses(491));

    // The glare must leave our own exchange intact, so its late answer still completes it.
    h.server.send(answered(reinvite, "v=0\r\nm=audio 9 X 111\r\na=recvonly\r\n"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !h.outcomes.isEmpty(); }, 5000));
    EXPECT_TRUE(h.outcomes.first().first);
    EXPECT_TRUE(h.outcomes.first().second.contains("recvonly"));
    ASSERT_TRUE(h.server.waitForRequests("ACK", 2));
    EXPECT_EQ(h.server.requests("ACK").at(1).cseq(), reinvite.cseq());
    EXPECT_FALSE(h.call->isRenegotiating());
    EXPECT_EQ(h.outcomes.size(), 1);
}

TEST(SipCallTest, AGlaredReinviteIsRetriedOnceAfterTheRandomWait) {
    SipReinviteHarness h;
    // Every attempt is turned down, the retry too, so the test sees both the wait and the giving
    // up.
    h.reinviteAnswer = [](const SipMessage& r) {
        return QList{FakeSipServer::reply(r, 491, "Request Pending")};
    };
    ASSERT_TRUE(h.call->renegotiate(kCallOfferSdp, h.recordOutcome()));
    ASSERT_TRUE(h.server.waitForRequests("INVITE", 2));
    ASSERT_TRUE(h.server.waitForRequests("ACK", 2)); // the 491's own ACK
    // We own the Call-ID: at least 2.1 s, at most 4 s.
    h.time.advance(2099);
    // At 2099 ms the shortest wait of 2100 ms is not over. The renegotiation still counts as
    // running, so no other one can slip in during the wait.
    EXPECT_EQ(h.server.requests("INVITE").size(), 2);
    EXPECT_TRUE(h.call->isRenegotiating());
    // 2099 plus 1901 makes 4000 ms, the longest wait, so the retry is due whatever was drawn.
    h.time.advance(1901);
    ASSERT_TRUE(h.server.waitForRequests("INVITE", 3));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !h.outcomes.isEmpty(); }, 5000));
    // The second 491 is final and is reported as a failure.
    EXPECT_FALSE(h.outcomes.first().first);
    // Well beyond another wait: a second retry would show up as a fourth INVITE.
    h.time.advance(10000);
    EXPECT_EQ(h.server.requests("INVITE").size(), 3);
    EXPECT_FALSE(h.call->isRenegotiating());
}

TEST(SipCallTest, PeerReinviteIsOfferedAndAnswered) {
    SipReinviteHarness h;
    // The ACK is needed below, as its To header carries the peer's tag.
    ASSERT_TRUE(h.server.waitForRequests("ACK"));
    const SipMessage ourInvite = h.server.requests("INVITE").first();
    SipMessage reinvite = SipMessage::request("INVITE", sipUriOf(ourInvite.header("Contact")));
    reinvite.addHeader("Via", "SIP/2.0/WS peer.invalid;branch=z9hG4bKre1");
    // The peer sends in a call that we opened, so our To becomes its From and our From its To.
    reinvite.addHeader("From", h.server.requests("ACK").first().header("To"));
    reinvite.addHeader("To", ourInvite.header("From"));
    reinvite.addHeader("Call-ID", ourInvite.header("Call-ID"));
    // Each side numbers its own requests, so 7 need not relate to the CSeq of our INVITE.
    reinvite.addHeader("CSeq", "7 INVITE");
    reinvite.setBody("v=0\r\nm=audio 9 X 111\r\na=sendonly\r\n", "application/sdp");
    h.server.send(reinvite);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !h.record(h.call->id()).reinvites.isEmpty(); }, 5000));
    EXPECT_TRUE(h.record(h.call->id()).reinvites.first().contains("sendonly"));
    // As long as the peer's offer is open, a renegotiation of our own is refused.
    EXPECT_FALSE(h.call->renegotiate(kCallOfferSdp, h.recordOutcome()));

    h.call->answerReinvite("v=0\r\nm=audio 9 X 111\r\na=recvonly\r\n");
    ASSERT_TRUE(h.server.waitForResponses(200));
    EXPECT_EQ(h.server.responses(200).first().cseq(), 7);
    EXPECT_TRUE(h.call->isRenegotiating()); // until its ACK
    SipMessage ack = SipMessage::request("ACK", reinvite.requestUri());
    for (const char* name : {"Via", "From", "Call-ID"})
        ack.addHeader(name, reinvite.header(name));
    // Taken from our 200, so that the ACK carries the dialog's tags as we sent them.
    ack.addHeader("To", h.server.responses(200).first().header("To"));
    ack.addHeader("CSeq", "7 ACK");
    h.server.send(ack);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !h.call->isRenegotiating(); }, 5000));
    // The ACK has closed the peer's exchange, and our own renegotiation is accepted again.
    EXPECT_TRUE(h.call->renegotiate(kCallOfferSdp, h.recordOutcome()));
}

} // namespace
