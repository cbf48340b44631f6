// Phones on the real development registrar (kamailio over WebSocket on loopback): registration,
// a call from one line to another through it, and the dev backend's peer ringing a line.
#include "call_registrar_support.h"

#include "dev_sip_peer.h"
#include "video_frame_sink.h"

#include <QTcpServer>
#include <QTest>

#include <gtest/gtest.h>

namespace {

constexpr int kWaitMs = 10000;

TEST(SipRegistrarTest, LinesRegisterWithTheirPasswordAndAWrongOneFails) {
    RegistrarScope registrar(RegistrarMedia::Scripted);
    if (registrar.skipped())
        GTEST_SKIP() << registrar.skipReason();
    ASSERT_TRUE(registrar.started()) << registrar.error();

    struct Case {
        const char* extension;
        const char* password;
        SipRegistrationStatus expected;
    };
    const Case cases[] = {
        {"1001", "dev-sip-1001", SipRegistrationStatus::registered},
        {"1002", "wrong-password", SipRegistrationStatus::failed},
        {"1099", "dev-sip-1099", SipRegistrationStatus::failed}, // no such line
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extension);
        RegistrarPhone phone(registrar.engine());
        phone.start(registrar.wsUrl(), c.extension, c.password);
        ASSERT_TRUE(phone.waitForSettledRegistration(kWaitMs));
        EXPECT_EQ(phone.statuses.last(), c.expected);
        EXPECT_FALSE(phone.logged(QString::fromLatin1(c.password)));
    }
}

TEST(SipRegistrarTest, APortAnotherProcessListensOnIsNotTakenForTheRegistrars) {
    if (KamailioRegistrar::executable().isEmpty())
        GTEST_SKIP() << "kamailio is not installed";
    // Two tests probing at once can both pick this port; the one whose registrar did not
    // bind it must not talk to the other's.
    QTcpServer other;
    ASSERT_TRUE(other.listen(QHostAddress::LocalHost, 0));
    KamailioRegistrar registrar;
    const QList<DevSipAccount> accounts{
        {QStringLiteral("1001"), devSipPassword(QStringLiteral("1001"))}};
    EXPECT_FALSE(registrar.startOn(other.serverPort(), accounts));
    EXPECT_EQ(registrar.port(), 0);

    // On a port of its own it starts.
    ASSERT_TRUE(registrar.start(accounts)) << qPrintable(registrar.errorString());
    EXPECT_NE(registrar.port(), other.serverPort());
}

// Signalling alone, then with the real media engine sending its test sources both ways.
class SipRegistrarCallTest : public testing::TestWithParam<RegistrarMedia> {};

TEST_P(SipRegistrarCallTest, OneLineCallsAnotherHoldsAndHangsUp) {
    const bool realMedia = GetParam() == RegistrarMedia::Real;
    // The registrar names each new call, as the PBX does.
    RegistrarScope registrar(GetParam(), {QStringLiteral("WITH_SERVER_CALL_IDS")});
    if (registrar.skipped())
        GTEST_SKIP() << registrar.skipReason();
    ASSERT_TRUE(registrar.started()) << registrar.error();

    RegistrarPhone a(registrar.engine());
    RegistrarPhone b(registrar.engine());
    a.start(registrar.wsUrl(), "1001", "dev-sip-1001");
    b.start(registrar.wsUrl(), "1002", "dev-sip-1002");
    ASSERT_TRUE(a.waitForRegistered(kWaitMs));
    ASSERT_TRUE(b.waitForRegistered(kWaitMs));

    ASSERT_EQ(runTask(a.phone->call(QStringLiteral("sip:1002@127.0.0.1")), kWaitMs), true);
    ASSERT_TRUE(b.waitFor<SipIncomingCall>(1, kWaitMs));
    const SipIncomingCall ring = b.eventsOf<SipIncomingCall>().first();
    const QString aId = a.eventsOf<SipOutgoingCall>().value(0).id;
    EXPECT_EQ(ring.id, aId); // one dialog, one Call-ID on both sides
    EXPECT_EQ(ring.serverCallId, QStringLiteral("server-") + aId);
    EXPECT_EQ(ring.peerName, QStringLiteral("1001"));
    EXPECT_FALSE(ring.offersVideo);

    b.phone->answer(ring.id, false);
    ASSERT_TRUE(a.waitFor<SipCallConnected>(1, kWaitMs));
    ASSERT_TRUE(b.waitFor<SipCallConnected>(1, kWaitMs));

    if (realMedia) {
        // Both sides hear the other's tone.
        EXPECT_TRUE(a.waitForReceivedPackets(QStringLiteral("audio"), kWaitMs));
        EXPECT_TRUE(b.waitForReceivedPackets(QStringLiteral("audio"), kWaitMs));
    }

    // Hold: the re-INVITE b receives offers to send only.
    ASSERT_TRUE(a.phone->setHeld(aId, true));
    ASSERT_TRUE(a.waitFor<SipCallHoldChanged>(1, kWaitMs));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return b.logged(
                QStringLiteral("Re-INVITE: audio true, video false, streams audio:sendonly"));
        },
        kWaitMs));
    ASSERT_TRUE(a.phone->setHeld(aId, false) ||
                QTest::qWaitFor([&] { return a.phone->setHeld(aId, false); }, kWaitMs));

    if (realMedia) {
        // The camera added by a reaches b as a remote video track whose sink gets frames.
        ASSERT_EQ(runTask(a.phone->addVideo(aId), kWaitMs), true);
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                for (const SipCallStream& stream : b.eventsOf<SipCallStream>()) {
                    if (stream.isLocal || !stream.stream)
                        continue;
                    for (const auto& track : stream.stream->tracksOf(QStringLiteral("video"))) {
                        if (track->frames && track->frames->frameCount() > 0)
                            return true;
                    }
                }
                return false;
            },
            kWaitMs));
    }

    // A BYE ends the call on both sides, without a failure.
    a.phone->hangUp(aId);
    ASSERT_TRUE(a.waitFor<SipCallEnded>(1, kWaitMs));
    ASSERT_TRUE(b.waitFor<SipCallEnded>(1, kWaitMs));
    EXPECT_EQ(a.eventsOf<SipCallEnded>().first().reason, std::nullopt);
    EXPECT_EQ(b.eventsOf<SipCallEnded>().first().reason, std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Media, SipRegistrarCallTest,
                         testing::Values(RegistrarMedia::Scripted, RegistrarMedia::Real),
                         [](const testing::TestParamInfo<RegistrarMedia>& info) {
                             return info.param == RegistrarMedia::Real ? "RealMedia" : "Signalling";
                         });

TEST(SipRegistrarTest, ThePeerRingsALineWithItsServerCallIdAndAnswersCalls) {
    RegistrarScope registrar(RegistrarMedia::Scripted);
    if (registrar.skipped())
        GTEST_SKIP() << registrar.skipReason();
    ASSERT_TRUE(registrar.started()) << registrar.error();

    RegistrarPhone phone(registrar.engine());
    phone.start(registrar.wsUrl(), "1001", "dev-sip-1001");
    DevSipPeer peer(RealTimeSource::instance(), registrar.engine());
    QStringList peerLines;
    QObject::connect(&peer, &DevSipPeer::event, &peer,
                     [&](const QString& line) { peerLines.append(line); });
    // A caller name with a quote, so its escaping is checked on the way.
    peer.start({registrar.wsUrl(), QStringLiteral("10300"), QStringLiteral("dev-sip-10300"),
                QStringLiteral("127.0.0.1"), QStringLiteral("Aye \"AC\" Chan")});
    ASSERT_TRUE(phone.waitForRegistered(kWaitMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return peer.isRegistered(); }, kWaitMs))
        << peerLines.join('\n').toStdString();

    // The header passes the registrar untouched.
    ASSERT_TRUE(peer.ring(QStringLiteral("1001"), QStringLiteral("dev-call-7"), false));
    ASSERT_TRUE(phone.waitFor<SipIncomingCall>(1, kWaitMs));
    const SipIncomingCall ring = phone.eventsOf<SipIncomingCall>().first();
    EXPECT_EQ(ring.serverCallId, QStringLiteral("dev-call-7"));
    EXPECT_EQ(ring.peerName, QStringLiteral("Aye \"AC\" Chan"));
    EXPECT_TRUE(peer.inCall());
    phone.phone->answer(ring.id, false);
    ASSERT_TRUE(phone.waitFor<SipCallConnected>(1, kWaitMs));

    // Hung up on the server's side: the phone's call simply ends.
    ASSERT_TRUE(peer.hangUp(QStringLiteral("dev-call-7")));
    ASSERT_TRUE(phone.waitFor<SipCallEnded>(1, kWaitMs));
    EXPECT_EQ(phone.eventsOf<SipCallEnded>().first().reason, std::nullopt);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !peer.inCall(); }, kWaitMs));

    // Dialled directly, the peer answers at once; the phone's hang-up ends it there too.
    QString endedOnPeer;
    QObject::connect(&peer, &DevSipPeer::callEnded, &peer,
                     [&](const QString& id, const QString&) { endedOnPeer = id; });
    ASSERT_EQ(runTask(phone.phone->call(peer.dialUri()), kWaitMs), true);
    ASSERT_TRUE(phone.waitFor<SipCallConnected>(2, kWaitMs));
    const QString direct = phone.eventsOf<SipOutgoingCall>().first().id;
    phone.phone->hangUp(direct);
    ASSERT_TRUE(phone.waitFor<SipCallEnded>(2, kWaitMs));
    EXPECT_EQ(phone.eventsOf<SipCallEnded>().last().reason, std::nullopt);
    EXPECT_TRUE(QTest::qWaitFor([&] { return endedOnPeer == direct; }, kWaitMs));
}

// The peer's call rings the line (the peer made the offer): the line holds it and takes it
// back, and the peer answers both re-INVITEs.
TEST(SipRegistrarTest, ACallThePeerPlacedIsHeldAndResumed) {
    RegistrarScope registrar(RegistrarMedia::Real);
    if (registrar.skipped())
        GTEST_SKIP() << registrar.skipReason();
    ASSERT_TRUE(registrar.started()) << registrar.error();

    RegistrarPhone phone(registrar.engine());
    phone.start(registrar.wsUrl(), "1001", "dev-sip-1001");
    DevSipPeer peer(RealTimeSource::instance(), registrar.engine());
    QStringList peerLines;
    QObject::connect(&peer, &DevSipPeer::event, &peer,
                     [&](const QString& line) { peerLines.append(line); });
    peer.start({registrar.wsUrl(), QStringLiteral("10300"), QStringLiteral("dev-sip-10300"),
                QStringLiteral("127.0.0.1"), QStringLiteral("Aye Chan")});
    ASSERT_TRUE(phone.waitForRegistered(kWaitMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return peer.isRegistered(); }, kWaitMs));

    ASSERT_TRUE(peer.ring(QStringLiteral("1001"), QStringLiteral("dev-call-8"), false));
    ASSERT_TRUE(phone.waitFor<SipIncomingCall>(1, kWaitMs));
    const QString id = phone.eventsOf<SipIncomingCall>().first().id;
    phone.phone->answer(id, false);
    ASSERT_TRUE(phone.waitFor<SipCallConnected>(1, kWaitMs));

    const auto changes = [&] {
        QList<std::pair<bool, bool>> seen; // held, refused
        for (const SipCallHoldChanged& change : phone.eventsOf<SipCallHoldChanged>())
            seen.append({change.held, change.refused});
        return seen;
    };
    const QString answered =
        QStringLiteral("Call ") + id + QStringLiteral(" hold re-INVITE answered");
    ASSERT_TRUE(phone.phone->setHeld(id, true));
    ASSERT_TRUE(QTest::qWaitFor([&] { return phone.logs.count(answered) == 1; }, kWaitMs))
        << peerLines.join('\n').toStdString();
    ASSERT_TRUE(phone.phone->setHeld(id, false));
    ASSERT_TRUE(QTest::qWaitFor([&] { return phone.logs.count(answered) == 2; }, kWaitMs))
        << peerLines.join('\n').toStdString();
    EXPECT_EQ(changes(), (QList<std::pair<bool, bool>>{{true, false}, {false, false}}));
    EXPECT_EQ(peerLines.filter(QStringLiteral("re-INVITE from 1001")).size(), 2);
    // Taken back, both sides hear each other.
    EXPECT_TRUE(phone.waitForReceivedPackets(QStringLiteral("audio"), kWaitMs));
}

} // namespace
