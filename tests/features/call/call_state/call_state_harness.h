/*
 * Runs the call state against a scripted phone, permission service and tone player, with HTTP
 * answered by a fake backend and time moved by hand. A test first brings the line up with
 * registered() or lineOn(), then dials or rings and pushes further phone events through `phone`.
 * The notifier reacts to these, and the test reads the result from state(), the recorded tones and
 * phone operations, and the requests the backend has seen. Backend replies have to be set before
 * the action that asks for them.
 */
#pragma once

#include "call_test_support.h"
#include "fake_sip_phone.h"

#include "core/socket/families/call_signal_model.h"
#include "features/call/domain/repositories/call_tone_player.h"
#include "features/call/presentation/call_permission_provider.h"
#include "features/call/presentation/call_tone_providers.h"
#include "features/call/presentation/sip_phone_notifier.h"
#include "features/call/presentation/sip_phone_service_provider.h"
#include "framework/async/coro.h"

#include <gtest/gtest.h>

// Records the tones asked for.
class RecordingTonePlayer final : public CallTonePlayer {
public:
    // The body never suspends, so the entry is recorded during the call itself, even when the
    // caller does not await the task.
    QCoro::Task<void> playRingtone() override {
        ops << QStringLiteral("ringtone");
        co_return;
    }
    QCoro::Task<void> playRingback() override {
        ops << QStringLiteral("ringback");
        co_return;
    }
    QCoro::Task<void> stop() override {
        ops << QStringLiteral("stop");
        co_return;
    }
    QCoro::Task<void> dispose() override {
        ops << QStringLiteral("dispose");
        co_return;
    }
    // In call order and never cleared here. A test that checks step by step clears it itself.
    QStringList ops;
};

// The call state on a scripted phone and permission service, the call service on the fake
// backend, virtual time. "u-me" is signed in to a company with a PBX.
struct CallStateHarness {
    // `extra` adds overrides of the caller's own.
    explicit CallStateHarness(std::vector<ProviderOverride> extra = {})
        : container(
              withExtra(
                  {voiceCallRepositoryProvider.overrideWith(
                       [this](Ref&) -> std::shared_ptr<VoiceCallRepository> {
                           // Runs when the provider is built and reaches `api` through the
                           // harness, so the harness must stay at the same address while the
                           // container lives.
                           return std::make_shared<VoiceCallRepositoryImpl>(
                               std::make_shared<VoiceCallRemoteDatasource>(*api.service));
                       }),
                   sipPhoneServiceProvider.overrideWithValue(phone),
                   callPermissionProvider.overrideWithValue(permission),
                   callTonePlayerProvider.overrideWithValue(std::shared_ptr<CallTonePlayer>(tones)),
                   secureStoreProvider.overrideWithValue(std::make_shared<InMemorySecureStore>()),
                   errorReportScopeProvider.overrideWithValue(
                       std::make_shared<SilentReportScope>())},
                  std::move(extra)),
              &api.time) {
        api.backend.on("POST", "/calls/session", [](const FakeHttpRequest&) {
            return FakeHttpReply::json(
                200,
                QJsonObject{{"data", QJsonObject{{"sip", QJsonObject{{"username", "me"},
                                                                     {"domain", "pbx.test"}}}}}});
        });
        // Hang-ups are answered for "srv-1" and "srv-2" only. A test that hangs up another server
        // call sets that route itself.
        for (const char* path : {"/calls/srv-1/hangup", "/calls/srv-2/hangup"}) {
            api.backend.onJson("POST", path, 200, QJsonObject{{"data", QJsonValue()}});
        }
    }
    // The body runs before the members are destroyed, so the providers shut down while the phone,
    // the tones and the backend still exist.
    ~CallStateHarness() { container.dispose(); }

    static std::vector<ProviderOverride> withExtra(std::vector<ProviderOverride> base,
                                                   std::vector<ProviderOverride> extra) {
        // The extra overrides go behind the base ones and are moved, so both arguments are used
        // up.
        for (ProviderOverride& o : extra) {
            base.push_back(std::move(o));
        }
        return base;
    }

    SipPhoneNotifier& notifier() { return container.read(sipPhoneProvider); }
    const SipPhoneState& state() { return notifier().state(); }

    // Builds the notifier on a registered line and forgets what that sent to the phone.
    SipPhoneNotifier& registered() {
        // The notifier has to exist before the registration event is emitted, or it would not be
        // listening. take() then empties the phone's record, so a test sees only what its own
        // steps caused.
        SipPhoneNotifier& n = notifier();
        phone->emitRegistration(SipRegistrationStatus::registered);
        phone->take();
        return n;
    }

    // Signs "u-me" in to a company with a PBX whose call session puts the line on `domain`,
    // and registers the line once the phone was started with that session.
    SipPhoneNotifier& lineOn(const QString& domain) {
        // Set before the session gets the company, since that change makes the notifier ask for
        // this reply.
        api.backend.onJson(
            "POST", "/calls/session", 200,
            QJsonObject{{"data", QJsonObject{{"sip", QJsonObject{{"username", "me"},
                                                                 {"domain", domain}}}}}});
        SipPhoneNotifier& n = notifier();
        SessionNotifier& session = container.read(sessionProvider);
        User user;
        user.id = QStringLiteral("u-me");
        session.updateUser(user);
        session.updateCurrentCompany(CallHarness::company("c1", true));
        // The session is fetched asynchronously, so this waits for the phone to record its start
        // with the user name "me". EXPECT is used because ASSERT cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(spinUntil([&] { return phone->operations.contains("start me"); }));
        return registered();
    }

    // The originate reply for the next dial.
    void originateReplies(const QJsonObject& data) {
        api.backend.onJson("POST", "/calls/originate", 200, QJsonObject{{"data", data}});
    }
    // The originate reply waits until answerOriginate().
    void holdOriginate() {
        // The responder is kept so that events can be placed between the request and its reply,
        // such as the own leg ringing first.
        api.backend.onDeferred("POST", "/calls/originate",
                               [this](const FakeHttpRequest&, FakeHttpResponder* responder) {
                                   pendingOriginate = responder;
                               });
    }
    void answerOriginate(const QJsonObject& data) {
        // The request may not have reached the backend yet, so this waits for it. A failed ASSERT
        // leaves only this helper, not the calling test.
        ASSERT_TRUE(spinUntil([&] { return !pendingOriginate.isNull(); }));
        pendingOriginate->send(FakeHttpReply::json(200, QJsonObject{{"data", data}}));
    }

    // Dials and lets the originate reply arrive.
    void dial(const QString& peer = QStringLiteral("u-peer"), bool video = false) {
        // Returns once the dial has finished, so it does not fit with holdOriginate(): there the
        // test keeps the task and answers in between.
        runTask(notifier().dial(peer, QStringLiteral("Peer"), video));
    }

    qsizetype hangUpsOf(const QString& serverCallId) const {
        return api.backend.requestsTo("/calls/" + serverCallId + "/hangup", "POST").size();
    }

    // Without a server call id the phone knows of no PBX call behind the ring. With the id of the
    // call being dialled, the ring is the user's own leg: after an originate reply of "srv-1",
    // ring("s2", "srv-1") is answered and does not ring.
    void ring(const QString& id, std::optional<QString> serverCallId, bool video = false,
              const QString& name = QStringLiteral("Caller")) {
        phone->emitEvent(SipIncomingCall{id, name, std::move(serverCallId), video});
    }

    void signal(const QString& callId, const QString& userId, const QString& name,
                std::int64_t ageMs = 0) {
        // The signal is dated back from the virtual time: an `ageMs` of 5000 makes it five seconds
        // old on arrival.
        container.read(incomingCallSignalProvider)
            .set(IncomingCallSignal{callId, userId, name, api.time.now().addMSecs(-ageMs)});
    }

    std::shared_ptr<FakeSipPhone> phone = std::make_shared<FakeSipPhone>();
    std::shared_ptr<ScriptedCallPermission> permission = std::make_shared<ScriptedCallPermission>();
    std::shared_ptr<RecordingTonePlayer> tones = std::make_shared<RecordingTonePlayer>();
    ApiHarness api;
    // Declared after the phone, the permission, the tones and `api` because its initializer uses
    // them all, and members are built in declaration order.
    ProviderContainer container;
    QPointer<FakeHttpResponder> pendingOriginate;
};
