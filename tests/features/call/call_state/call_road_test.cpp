// One call end to end: the call state over the real SIP phone, registered with the test
// registrar, the call service on the fake backend.
#include "call_test_support.h"
#include "scripted_media_engine.h"

#include "fake_sip_server.h"
#include "features/call/data/sip/sip_ua_phone.h"
#include "features/call/presentation/sip_phone_notifier.h"
#include "features/call/presentation/sip_phone_service_provider.h"
#include "sip_message.h"

#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// An audio-only offer: one m= line with payload type 0 and no video line, so the call opened with
// it carries audio only.
const QByteArray kRoadPeerSdp = "v=0\r\nc=IN IP4 127.0.0.1\r\nm=audio 5000 RTP/AVP 0\r\n";

// What the PBX sends to ring the caller's own line for the call it originated.
SipMessage ownLegInvite(const QByteArray& wazoCallId) {
    SipMessage invite = SipMessage::request("INVITE", "sip:1001@fake.test");
    // SIP branches start with z9hG4bK, and a response repeats the Via. The later ACK has a branch
    // of its own, since the ACK to a 2xx is a separate transaction.
    invite.addHeader("Via", "SIP/2.0/WS pbx.invalid;branch=z9hG4bKown1");
    invite.addHeader("From", "\"Kyaw\" <sip:2000@fake.test>;tag=pbx");
    // The To carries no tag because this request opens the dialog. The phone's tag first appears
    // in its 200.
    invite.addHeader("To", "<sip:1001@fake.test>");
    // The phone state uses this Call-ID as the id of the call, which the test checks once the call
    // is connected.
    invite.addHeader("Call-ID", "own-leg-1");
    invite.addHeader("CSeq", "1 INVITE");
    invite.addHeader("Contact", "<sip:2000@pbx.invalid;transport=ws>");
    // Ties this leg to the dial: it holds the same id as the originate reply. With "wz-1" in both,
    // the ring counts as the user's own outgoing call and not as a stranger's.
    invite.addHeader("X-Wazo-Call-ID", wazoCallId);
    invite.setBody(kRoadPeerSdp, "application/sdp");
    return invite;
}

TEST(CallRoad, DialRingsTheOwnLineAnswersItselfTalksAndHangsUp) {
    ApiHarness api;
    FakeSipServer registrar;
    ASSERT_TRUE(registrar.listen());
    // The responder gives the replies to a request from the phone. REGISTER is accepted both when
    // the line signs on and when it signs off, BYE gets its 200, and an empty list sends nothing.
    registrar.setResponder([](const SipMessage& request) -> QList<SipMessage> {
        if (request.method() == "REGISTER") {
            return FakeSipServer::acceptRegister(request);
        }
        if (request.method() == "BYE") {
            return {FakeSipServer::reply(request, 200, "OK")};
        }
        return {};
    });
    auto engine = std::make_shared<ScriptedMediaEngine>();
    // The SIP phone provider is not overridden, so the real phone runs here. Only its media
    // engine, its store, the error reports and the backend behind the repository are test objects.
    ProviderContainer container(
        {voiceCallRepositoryProvider.overrideWith(
             [&api](Ref&) -> std::shared_ptr<VoiceCallRepository> {
                 // The factory uses the harness by reference when the provider is built. `api` and
                 // `registrar` are declared before the container so that they are destroyed after
                 // it.
                 return std::make_shared<VoiceCallRepositoryImpl>(
                     std::make_shared<VoiceCallRemoteDatasource>(*api.service));
             }),
         callMediaEngineProvider.overrideWithValue(std::shared_ptr<CallMediaEngine>(engine)),
         secureStoreProvider.overrideWithValue(std::make_shared<InMemorySecureStore>()),
         errorReportScopeProvider.overrideWithValue(std::make_shared<SilentReportScope>())},
        &api.time);
    // Has to be in place before the session gets its company, because that makes the phone fetch
    // its line. The user name and domain match the address in ownLegInvite(), and ws_url leads to
    // the test registrar.
    api.backend.onJson(
        "POST", "/calls/session", 200,
        QJsonObject{
            {"data", QJsonObject{{"sip", QJsonObject{{"username", "1001"},
                                                     {"password", "line-pw"},
                                                     {"domain", "fake.test"},
                                                     {"ws_url", registrar.url().toString()}}}}}});
    // The INVITE is sent inside the handler, before the HTTP reply is even returned, so the phone
    // must cope with a ring for a call whose id the dial has not received yet.
    api.backend.on("POST", "/calls/originate", [&registrar](const FakeHttpRequest&) {
        // The PBX rings the caller's line while the reply is on its way.
        registrar.send(ownLegInvite("wz-1"));
        return FakeHttpReply::json(200, QJsonObject{{"data", QJsonObject{{"call_id", "wz-1"}}}});
    });
    // Ready but expected to stay unused: the last checks require that ending an answered call
    // sends no request here.
    api.backend.onJson("POST", "/calls/wz-1/hangup", 200, QJsonObject{});

    // Reading the provider builds the notifier, so it is already there when the user and the
    // company arrive.
    SipPhoneNotifier& phone = container.read(sipPhoneProvider);
    SessionNotifier& session = container.read(sessionProvider);
    User user;
    user.id = QStringLiteral("u-me");
    session.updateUser(user);
    session.updateCurrentCompany(CallHarness::company("c1", true));
    // The registration runs over a real socket, so the test spins the event loop for up to 5000 ms
    // instead of advancing the virtual time.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return phone.state().registration == SipRegistrationStatus::registered; }, 5000));

    runTask(phone.dial(QStringLiteral("u-kyaw"), QStringLiteral("Kyaw")));
    // Nobody calls answer(): the 200 to the INVITE comes from the phone itself. The call stays at
    // connecting because the ACK has not been sent.
    ASSERT_TRUE(registrar.waitForResponses(200));
    ASSERT_TRUE(phone.state().call.has_value());
    EXPECT_EQ(phone.state().call->status, SipCallStatus::connecting);
    EXPECT_EQ(phone.state().call->serverCallId, "wz-1");

    const SipMessage ok = registrar.responses(200).last();
    // The ACK to a 2xx goes to the Contact of that response, not to the address the INVITE was
    // sent to.
    SipMessage ack = SipMessage::request("ACK", sipUriOf(ok.header("Contact")));
    ack.addHeader("Via", "SIP/2.0/WS pbx.invalid;branch=z9hG4bKack1");
    // These three identify the dialog. They are copied from the 200 because only its To has the
    // tag the phone added.
    for (const char* name : {"From", "To", "Call-ID"}) {
        ack.addHeader(name, ok.header(name));
    }
    // The ACK keeps the number of the INVITE, 1, and changes only the method.
    ack.addHeader("CSeq", "1 ACK");
    registrar.send(ack);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return phone.state().call && phone.state().call->status == SipCallStatus::connected;
        },
        5000));
    // Refers into the current phone state, so it may be read only until hangUp(), after which the
    // call is removed.
    const SipCallView& call = *phone.state().call;
    EXPECT_EQ(call.id, "own-leg-1");
    ASSERT_TRUE(call.localStream && call.remoteStream);
    EXPECT_FALSE(call.localStream->tracksOf("audio").isEmpty());
    // Outgoing although the phone received the INVITE, because the user dialled this call.
    EXPECT_TRUE(call.isOutgoing);

    phone.hangUp();
    ASSERT_TRUE(registrar.waitForRequests("BYE"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !phone.state().call.has_value(); }, 5000));
    // A normal hang-up leaves no error and keeps the line registered for the next call.
    EXPECT_FALSE(phone.state().error.has_value());
    EXPECT_EQ(phone.state().registration, SipRegistrationStatus::registered);
    EXPECT_TRUE(api.backend.requestsTo("/calls/wz-1/hangup").isEmpty());
    // The phone outlives the container until its unregistration is answered; the registrar
    // and the time it runs on must stay until then.
    const QPointer<SipPhone> line(container.read(sipPhoneServiceProvider).get());
    // `line` is a weak pointer taken before this, as the provider cannot be read afterwards. It
    // turns null when the phone is really deleted, not when the container lets go of it.
    container.dispose();
    EXPECT_TRUE(QTest::qWaitFor([&] { return line.isNull(); }, 5000));
}

// A company switch drops the session's container while the line is registered: the phone
// unregisters on its open socket and goes once the registrar has answered.
TEST(CallRoad, ADroppedSessionUnregistersTheLineAndLetsThePhoneGo) {
    ApiHarness api;
    FakeSipServer registrar;
    ASSERT_TRUE(registrar.listen());
    // Held by pointer so that the test can destroy the container midway. The vector type is
    // written out because make_unique cannot deduce it from a braced list.
    auto container = std::make_unique<ProviderContainer>(
        std::vector<ProviderOverride>{
            voiceCallRepositoryProvider.overrideWith(
                [&api](Ref&) -> std::shared_ptr<VoiceCallRepository> {
                    return std::make_shared<VoiceCallRepositoryImpl>(
                        std::make_shared<VoiceCallRemoteDatasource>(*api.service));
                }),
            callMediaEngineProvider.overrideWithValue(
                std::shared_ptr<CallMediaEngine>(std::make_shared<ScriptedMediaEngine>())),
            secureStoreProvider.overrideWithValue(std::make_shared<InMemorySecureStore>()),
            errorReportScopeProvider.overrideWithValue(std::make_shared<SilentReportScope>())},
        &api.time);
    api.backend.onJson(
        "POST", "/calls/session", 200,
        QJsonObject{
            {"data", QJsonObject{{"sip", QJsonObject{{"username", "1001"},
                                                     {"password", "line-pw"},
                                                     {"domain", "fake.test"},
                                                     {"ws_url", registrar.url().toString()}}}}}});
    SipPhoneNotifier& phone = container->read(sipPhoneProvider);
    const QPointer<SipPhone> line(container->read(sipPhoneServiceProvider).get());
    SessionNotifier& session = container->read(sessionProvider);
    User user;
    user.id = QStringLiteral("u-me");
    session.updateUser(user);
    session.updateCurrentCompany(CallHarness::company("c1", true));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return phone.state().registration == SipRegistrationStatus::registered; }, 5000));

    // `phone` and `session` refer into the container and are dangling from here on. Only the weak
    // pointer and the registrar are used below.
    container.reset();
    ASSERT_TRUE(QTest::qWaitFor([&] { return line.isNull(); }, 5000));
    EXPECT_TRUE(registrar.waitForNoClients());
    const QList<SipMessage> registers = registrar.requests("REGISTER");
    // One REGISTER signed the line on and the second signed it off: Expires 0 removes the binding.
    ASSERT_EQ(registers.size(), 2);
    EXPECT_EQ(registers.last().header("Expires"), "0");
}

} // namespace
