// A number typed on the dial pad, end to end: the app's call state and SIP phone on the line the
// development backend's call session gives the signed-in user (1001), the real development
// registrar, and the backend's peer on Aye Chan's line (10300), which answers what reaches it.
#include "call_test_support.h"
#include "click_where_it_lands.h"
#include "scripted_media_engine.h"

#include "core/logging/dev_log.h"
#include "dev_accounts.h"
#include "dev_sip_peer.h"
#include "dev_world.h"
#include "features/call/data/sip/sip_ua_phone.h"
#include "features/call/presentation/phone_panel_notifier.h"
#include "features/call/presentation/sip_phone_notifier.h"
#include "features/call/presentation/sip_phone_service_provider.h"
#include "features/call/presentation/widgets/active_call_view.h"
#include "features/call/presentation/widgets/call_pad_button.h"
#include "features/call/presentation/widgets/dial_pad.h"
#include "features/call/presentation/widgets/round_call_button.h"
#include "framework/async/real_time_source.h"
#include "kamailio_registrar.h"

#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// An upper limit for one wait, not a delay: qWaitFor() returns as soon as its condition holds.
constexpr int kDialWaitMs = 10000;

// The order of the setup carries the test: registrar, its address in the backend, the peer,
// sign-in, then the app's phone. Both lines must be registered before the number is dialled, or
// the registrar has no contact to route the call to.
TEST(DialPadRoad, TheTypedColleaguesNumberReachesHerLineThroughTheRegistrar) {
    if (KamailioRegistrar::executable().isEmpty())
        GTEST_SKIP() << "kamailio is not installed (scripts/install-deps.sh installs it)";
    ApiHarness api;
    seedWorld(api.backend);
    KamailioRegistrar registrar;
    ASSERT_TRUE(registrar.start(devCallSipAccounts(api.backend)))
        << registrar.errorString().toStdString();
    // The address is known once the registrar has started, and it has to be in the backend before
    // the peer starts and before the app asks for its call session.
    setDevCallSipWsUrl(api.backend, registrar.wsUrl().toString());
    startDevCallPeer(api.backend, RealTimeSource::instance(),
                     std::make_shared<ScriptedMediaEngine>());
    // Found by object name among the backend's children, so the backend owns it and the test must
    // not delete it.
    auto* peer = api.backend.findChild<DevSipPeer*>(QStringLiteral("devCallPeer"));
    ASSERT_NE(peer, nullptr);
    QStringList peerLines;
    QObject::connect(peer, &DevSipPeer::event, peer,
                     [&](const QString& line) { peerLines.append(line); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return peer->isRegistered(); }, kDialWaitMs));

    DevAccounts& accounts = DevAccounts::of(api.backend);
    DevAccounts::User* me = accounts.userWith(
        {QStringLiteral("email"), QStringLiteral("aungminthu@shwepyitrading.com.mm")});
    ASSERT_NE(me, nullptr);
    // Signs in straight through the account store, so the call session request is made as this
    // user without a login screen.
    api.tokens->setToken(accounts.signIn(*me, QStringLiteral("device-dial"),
                                         QStringLiteral("desktop"), QStringLiteral("Desk")));

    // Held by pointer so the test can destroy the container itself and then watch the phone
    // finish. The repository is the real one over the harness's HTTP service; the media engine,
    // the secure store and the error reporting are replaced.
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
    auto keep = container->listen(phonePanelProvider, [] {});
    SipPhoneNotifier& phone = container->read(sipPhoneProvider);
    PhonePanelNotifier& panel = container->read(phonePanelProvider);
    SessionNotifier& session = container->read(sessionProvider);
    User user;
    user.id = me->id;
    session.updateUser(user);
    session.updateCurrentCompany(CallHarness::company(me->currentCompanyId, true));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return phone.state().registration == SipRegistrationStatus::registered; },
        kDialWaitMs));

    // Attached after registration, so the collected lines begin with the dialling. The sink writes
    // to this local list and must be removed before the list goes away.
    QStringList sipLines;
    const auto sink = addDevLogSink([&](const QString& name, const QString& message) {
        if (name == QLatin1String(SipUaPhone::logName))
            sipLines.append(message);
    });
    QWidget host;
    auto* pad = new DialPad(*container, {false, true}, &host);
    host.resize(400, 600);
    host.show();
    // Five separate clicks: 1, 0, 3, 0, 0.
    for (const QChar key : QStringLiteral("10300")) {
        clickWhereItLands(pad->key(QString(key)));
    }
    // Checked before the click, because a disabled button ignores it and the failure would
    // otherwise show up as a timeout further down.
    ASSERT_TRUE(pad->callButton()->isEnabled());
    clickWhereItLands(pad->callButton());

    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // The call is optional and stays empty until dialling has begun, so its presence is
            // tested before its status is read.
            return phone.state().call && phone.state().call->status == SipCallStatus::connected;
        },
        kDialWaitMs))
        << peerLines.join('\n').toStdString();
    // Seen from the far side: the call went through the registrar and arrived with the caller's
    // own line number.
    EXPECT_TRUE(peerLines.contains(QStringLiteral("1001 calls 10300")))
        << peerLines.join('\n').toStdString();
    // On the domain of the call session, not a server-originated call.
    EXPECT_TRUE(sipLines.contains(QStringLiteral("Calling sip:10300@127.0.0.1, video: false")))
        << sipLines.join('\n').toStdString();
    EXPECT_TRUE(api.backend.requestsTo("/calls/originate").isEmpty());
    ASSERT_TRUE(panel.state().call.has_value());
    // Refers into the panel's state, so the checks on it come before endCall() changes that state.
    const ActiveCall& shown = *panel.state().call;
    EXPECT_EQ(shown.phase, ActiveCallPhase::connected);
    EXPECT_EQ(shown.direction, CallDirection::outgoing);
    // A typed number brings no name, so the title falls back to the number, grouped after three
    // digits: "10300" is shown as "103 00".
    EXPECT_EQ(shown.peerName, "");
    EXPECT_EQ(shown.number, "10300");
    EXPECT_EQ(ActiveCallView::titleOf(shown), "103 00");
    EXPECT_FALSE(pad->callButton()->isEnabled()) << "one call at a time";

    panel.endCall();
    // The two ends are waited for separately, since the peer learns of the hang-up only when the
    // message has passed through the registrar.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !phone.state().call.has_value(); }, kDialWaitMs));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !peer->inCall(); }, kDialWaitMs));
    EXPECT_FALSE(phone.state().error.has_value());
    EXPECT_EQ(panel.state().number, "");

    // Teardown runs from user to provider: the sink that writes to `sipLines`, the pad built on
    // the container, then the subscription, and the container last.
    removeDevLogSink(sink);
    delete pad;
    keep = {};
    // The phone outlives the container until its unregistration is answered.
    const QPointer<SipPhone> line(container->read(sipPhoneServiceProvider).get());
    container.reset();
    EXPECT_TRUE(QTest::qWaitFor([&] { return line.isNull(); }, kDialWaitMs));
}

} // namespace
