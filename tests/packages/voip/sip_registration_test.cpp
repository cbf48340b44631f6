/*
 * Runs a SipUserAgent against a FakeSipServer over a WebSocket and checks registration, refresh,
 * removal, failures and the answers to incoming requests. The server hands requests to a
 * responder, whose returned messages are the replies; the agent reports the outcome through
 * registrationStateChanged, which the harness collects as events. Two clocks are in play: messages
 * need the real event loop, so tests wait for them, while the agent's timers follow a virtual
 * clock that tests advance by hand. A test therefore waits until a message has arrived before it
 * moves the clock.
 */
#include "fake_sip_server.h"
#include "sip_user_agent.h"

#include "framework/async/virtual_time_source.h"

#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

namespace {

struct RegistrationEvent {
    QString state;
    QString cause;
};

// A user agent against the fake registrar, recording its states and log lines.
class SipRegistrationHarness {
public:
    // The server has to listen before start(), which takes the address from server.url().
    SipRegistrationHarness() : agent(time) {
        EXPECT_TRUE(server.listen());
        QObject::connect(&agent, &SipUserAgent::registrationStateChanged, &agent,
                         [this](const QString& state, const QString& cause) {
                             events.append({state, cause});
                         });
        agent.setLogSink([this](const QString& line) { logLines.append(line); });
    }

    // The default password is the one the responders below accept, so a test passes another one to
    // make the login fail.
    void start(const QByteArray& password = "s3cret-pw") {
        SipUserAgentSettings settings;
        settings.wsUrl = server.url();
        settings.user = "1001";
        settings.domain = "fake.test";
        settings.authorizationUser = "1001";
        settings.password = password;
        settings.userAgent = "Quorvane";
        agent.start(settings);
    }

    // Runs the event loop for up to 5 s of real time and leaves the virtual clock alone. It
    // returns at count or more, so events.last() is the event waited for when no further one has
    // followed.
    bool waitForEvents(int count) {
        return QTest::qWaitFor([&] { return events.size() >= count; }, 5000);
    }

    // Declared before the agent, which is constructed with it and destroyed first.
    VirtualTimeSource time;
    FakeSipServer server;
    SipUserAgent agent;
    QList<RegistrationEvent> events;
    QStringList logLines;
};

TEST(SipRegistrationTest, RegistersThroughAChallengeRefreshesAndRemovesTheBinding) {
    SipRegistrationHarness h;
    // An empty list leaves a request unanswered. A REGISTER is challenged until it carries valid
    // credentials for nonce n-1.
    h.server.setResponder([](const SipMessage& request) -> QList<SipMessage> {
        if (request.method() != "REGISTER")
            return {};
        if (!FakeSipServer::authorizes(request, "n-1", "1001", "s3cret-pw"))
            return {FakeSipServer::challenge(request, "n-1", true)};
        return FakeSipServer::acceptRegister(request);
    });
    h.start();
    ASSERT_TRUE(h.waitForEvents(1));
    EXPECT_EQ(h.events.last().state, QLatin1String(kSipRegistered));
    EXPECT_TRUE(h.agent.isRegistered());
    EXPECT_EQ(h.server.lastSubprotocol(), QStringLiteral("sip"));

    const QList<SipMessage> registers = h.server.requests("REGISTER");
    // One REGISTER without credentials and one that answers the challenge.
    ASSERT_EQ(registers.size(), 2);
    const SipMessage& first = registers.at(0);
    const SipMessage& second = registers.at(1);
    EXPECT_EQ(first.requestUri(), "sip:fake.test");
    // The retry belongs to the same registration, hence the same Call-ID, but it is a new
    // transaction, hence the next CSeq and, below, another branch.
    EXPECT_EQ(second.header("Call-ID"), first.header("Call-ID"));
    EXPECT_EQ(second.cseq(), first.cseq() + 1);
    EXPECT_FALSE(first.hasHeader("Authorization"));
    EXPECT_TRUE(second.header("Authorization").contains("nc=00000001"));
    const QByteArray via = first.header("Via");
    EXPECT_TRUE(via.startsWith("SIP/2.0/WS ")) << via.constData();
    EXPECT_TRUE(sipHeaderParam(via, "branch").startsWith("z9hG4bK"));
    EXPECT_TRUE(sipHeaderHasParam(via, "rport"));
    EXPECT_NE(sipHeaderParam(second.header("Via"), "branch"), sipHeaderParam(via, "branch"));
    const QByteArray contact = sipUriOf(first.header("Contact"));
    EXPECT_TRUE(contact.contains(".invalid;transport=ws")) << contact.constData();
    EXPECT_EQ(first.header("Expires"), "600");
    EXPECT_EQ(first.header("User-Agent"), "Quorvane");
    EXPECT_EQ(first.header("Max-Forwards"), "70");

    // The binding is renewed before its 600 s run out, answering the last challenge at once.
    h.time.advance(569 * 1000);
    EXPECT_EQ(h.server.requests("REGISTER").size(), 2);
    // The clock now stands at 570 s, which is 30 s before the end of the binding; at 569 s nothing
    // had been sent.
    h.time.advance(1000);
    ASSERT_TRUE(h.server.waitForRequests("REGISTER", 3));
    // The nonce is used a second time, so its count goes from 1 to 2. Credentials are sent at
    // once, and the refresh needs one REGISTER, not two.
    EXPECT_TRUE(
        h.server.requests("REGISTER").at(2).header("Authorization").contains("nc=00000002"));
    // A successful refresh reports the registered state again, although the state has not changed.
    ASSERT_TRUE(h.waitForEvents(2));
    EXPECT_EQ(h.events.last().state, QLatin1String(kSipRegistered));

    h.agent.unregister();
    ASSERT_TRUE(h.waitForEvents(3));
    EXPECT_EQ(h.events.last().state, QLatin1String(kSipUnregistered));
    // An expiry of 0 removes the binding, and it is given both in the header and on the contact.
    const SipMessage removal = h.server.requests("REGISTER").last();
    EXPECT_EQ(removal.header("Expires"), "0");
    EXPECT_EQ(sipHeaderParam(removal.header("Contact"), "expires"), "0");
    EXPECT_FALSE(h.agent.isRegistered());

    // Neither the password nor the header with its hash may reach the log.
    for (const QString& line : h.logLines) {
        EXPECT_FALSE(line.contains(QLatin1String("s3cret-pw"))) << line.toStdString();
        EXPECT_FALSE(line.contains(QLatin1String("Authorization"))) << line.toStdString();
    }
}

TEST(SipRegistrationTest, RegistrarAnswersGiveTheirOutcome) {
    struct Case {
        const char* name;
        // Answers the n-th REGISTER (from 0).
        std::function<QList<SipMessage>(const SipMessage&, int)> answer;
        QByteArray password;
        // The REGISTER requests expected in total, the first one without credentials included.
        int registers;
        const char* state;
        QString cause;
    };
    const QList<Case> cases = {
        {"forbidden",
         [](const SipMessage& r, int) { return QList{FakeSipServer::reply(r, 403, "Forbidden")}; },
         "s3cret-pw", 1, kSipRegistrationFailed, QStringLiteral("403 Forbidden")},
        {"wrong password is answered once",
         [](const SipMessage& r, int) {
             // With the wrong password the second request is challenged again with the same nonce
             // and no stale mark. The agent takes that as a refusal and stops after two requests.
             if (FakeSipServer::authorizes(r, "n-1", "1001", "s3cret-pw"))
                 return FakeSipServer::acceptRegister(r);
             return QList{FakeSipServer::challenge(r, "n-1", true)};
         },
         "wrong", 2, kSipRegistrationFailed, QStringLiteral("Authentication Error")},
        {"stale nonce is answered again",
         [](const SipMessage& r, int n) {
             // Request 0 gets the nonce "old". Request 1 answers it and is told that the nonce is
             // stale, with "new" in its place. Request 2 answers "new" and is accepted, so a stale
             // mark must not count as a wrong password.
             if (n == 0)
                 return QList{FakeSipServer::challenge(r, "old", true)};
             if (n == 1)
                 return QList{FakeSipServer::challenge(r, "new", true, true)};
             if (FakeSipServer::authorizes(r, "new", "1001", "s3cret-pw"))
                 return FakeSipServer::acceptRegister(r);
             return QList{FakeSipServer::reply(r, 403, "Forbidden")};
         },
         "s3cret-pw", 3, kSipRegistered, QString()},
        {"proxy challenge without qop",
         [](const SipMessage& r, int) {
             // The challenge offers no qop, so the request is accepted when its answer leaves qop
             // out as well.
             if (FakeSipServer::authorizes(r, "p", "1001", "s3cret-pw") &&
                 !r.header("Proxy-Authorization").contains("qop"))
                 return FakeSipServer::acceptRegister(r);
             return QList{FakeSipServer::challenge(r, "p", false, false, true)};
         },
         "s3cret-pw", 2, kSipRegistered, QString()},
    };
    for (const auto& c : cases) {
        SipRegistrationHarness h;
        int seen = 0;
        // The server and the counter are new for each case, so numbering starts at 0 again.
        h.server.setResponder([&](const SipMessage& request) { return c.answer(request, seen++); });
        h.start(c.password);
        ASSERT_TRUE(h.waitForEvents(1)) << c.name;
        EXPECT_EQ(h.events.last().state, QLatin1String(c.state)) << c.name;
        EXPECT_EQ(h.events.last().cause, c.cause) << c.name;
        EXPECT_EQ(h.server.requests("REGISTER").size(), c.registers) << c.name;
    }
}

TEST(SipRegistrationTest, AnUnansweredRegisterTimesOutOnVirtualTime) {
    SipRegistrationHarness h;
    h.server.setResponder([](const SipMessage&) { return QList<SipMessage>{}; });
    h.start();
    // The clock must stand still until the REGISTER is out, because the timeout is counted from
    // the sending.
    ASSERT_TRUE(h.server.waitForRequests("REGISTER"));
    h.time.advance(SipUserAgent::kTransactionTimeoutMs - 1);
    EXPECT_TRUE(h.events.isEmpty());
    h.time.advance(1);
    // Not waited for: the timer fires inside advance(), so the event is already there.
    ASSERT_EQ(h.events.size(), 1);
    EXPECT_EQ(h.events.last().state, QLatin1String(kSipRegistrationFailed));
    EXPECT_EQ(h.events.last().cause, QStringLiteral("Request Timeout"));
}

TEST(SipRegistrationTest, AServerCloseDropsTheRegistrationAndIsLogged) {
    SipRegistrationHarness h;
    // No responder is set here, and the server's own answer accepts the first REGISTER without a
    // challenge.
    h.start();
    ASSERT_TRUE(h.waitForEvents(1));
    h.server.closeClients();
    ASSERT_TRUE(h.waitForEvents(2));
    EXPECT_EQ(h.events.last().state, QLatin1String(kSipUnregistered));
    EXPECT_FALSE(h.agent.isConnected());
    EXPECT_FALSE(h.agent.isRegistered());
    EXPECT_TRUE(h.logLines.join('\n').contains(QLatin1String("WebSocket closed")));
    // Nothing is left to refresh.
    h.time.advance(3600 * 1000);
    // One hour is six times the 600 s binding, so a leftover refresh timer would have shown itself
    // as a second REGISTER.
    EXPECT_EQ(h.server.requests("REGISTER").size(), 1);
}

TEST(SipRegistrationTest, BadAndUnknownRequestsAreAnsweredOrDropped) {
    SipRegistrationHarness h;
    h.start();
    ASSERT_TRUE(h.waitForEvents(1));

    // Shared by the requests below, each of which adds its own CSeq and the blank line that ends
    // the headers.
    const QByteArray head = "Via: SIP/2.0/WS peer.invalid;branch=z9hG4bKpeer1\r\n"
                            "From: <sip:2000@fake.test>;tag=p1\r\nTo: <sip:1001@fake.test>\r\n"
                            "Call-ID: peer-call-1\r\n";
    // A well-formed request with a method the agent does not handle gets 405 and the list of
    // methods it allows.
    h.server.sendRaw("MESSAGE sip:1001@fake.test SIP/2.0\r\n" + head +
                     "CSeq: 1 MESSAGE\r\nContent-Length: 0\r\n\r\n");
    ASSERT_TRUE(h.server.waitForResponses(405));
    EXPECT_EQ(h.server.responses(405).first().header("Call-ID"), "peer-call-1");
    EXPECT_TRUE(h.server.responses(405).first().header("Allow").contains("INVITE"));

    // The header promises 40 bytes but the body has 5. The request cannot be used, yet its headers
    // suffice for a 400.
    h.server.sendRaw("INVITE sip:1001@fake.test SIP/2.0\r\n" + head +
                     "CSeq: 1 INVITE\r\nContent-Length: 40\r\n\r\nv=0\r\n");
    ASSERT_TRUE(h.server.waitForResponses(400));

    // This text has no headers to copy into a reply, so it is dropped and logged. The OPTIONS sent
    // after it shows that the connection still works, and its 200 marks the point from which the
    // count of 400 replies can be trusted to be one.
    h.server.sendRaw("garbage that is not SIP");
    h.server.sendRaw("OPTIONS sip:1001@fake.test SIP/2.0\r\n" + head + "CSeq: 2 OPTIONS\r\n\r\n");
    ASSERT_TRUE(h.server.waitForResponses(200));
    EXPECT_EQ(h.server.responses(400).size(), 1);
    EXPECT_TRUE(
        h.logLines.join('\n').contains(QLatin1String("Dropped a SIP message: bad start line")));
}

// The owner that waited for the unregistration (a phone whose container went) may drop the
// user agent from the slot of that answer, while the socket is still inside the frame.
TEST(SipRegistrationTest, AnAgentDeletedByTheAnswerItWaitedForLeavesItsSocketWhole) {
    // The harness holds its agent by value, so this test builds the parts itself and puts the
    // agent on the heap, where its own slot can delete it.
    VirtualTimeSource time;
    FakeSipServer server;
    ASSERT_TRUE(server.listen());
    auto* agent = new SipUserAgent(time);
    const QPointer<SipUserAgent> alive(agent);
    QStringList states;
    // The delete runs inside the agent's own signal, so agent code that follows the emission must
    // not touch its members. In the slot nothing comes after the delete.
    QObject::connect(agent, &SipUserAgent::registrationStateChanged, agent,
                     [&](const QString& state, const QString&) {
                         states.append(state);
                         if (state == QLatin1String(kSipUnregistered))
                             delete agent;
                     });
    SipUserAgentSettings settings;
    settings.wsUrl = server.url();
    settings.user = "1001";
    settings.domain = "fake.test";
    agent->start(settings);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !states.isEmpty(); }, 5000));
    ASSERT_EQ(states.last(), QLatin1String(kSipRegistered));

    agent->unregister();
    // The QPointer turns null when the agent is destroyed, which makes the deletion itself the
    // thing waited for.
    ASSERT_TRUE(QTest::qWaitFor([&] { return alive.isNull(); }, 5000));
    // The socket finishes its frame, then goes with its connection.
    EXPECT_TRUE(server.waitForNoClients());
    // Exactly two states: the destruction adds no further report.
    EXPECT_EQ(states,
              (QStringList{QLatin1String(kSipRegistered), QLatin1String(kSipUnregistered)}));
    EXPECT_EQ(server.requests("REGISTER").last().header("Expires"), "0");
}

} // namespace
