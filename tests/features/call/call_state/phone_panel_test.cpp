/*
 * Checks the phone panel's view of a call: phase, direction, clock, toggles, recording and the
 * dial pad. Phone events and fake HTTP replies go in, and the tests read the panel state and the
 * operations and requests that come out. Mute and hold follow what the phone reports, while
 * recording, the keypad toggle and the pad number live in the panel. Several tests hold a reply
 * back to see what happens when the call or the panel changes before it arrives.
 */
#include "call_state_harness.h"

#include "features/call/presentation/phone_panel_notifier.h"

#include <gtest/gtest.h>

namespace {

// The panel watched the way a screen watches it.
struct PanelHarness : CallStateHarness {
    PanelHarness() {
        keep = container.listen(phonePanelProvider, [] {});
    }
    PhonePanelNotifier& panel() { return container.read(phonePanelProvider); }
    const PhonePanelState& view() { return panel().state(); }

    // An incoming call "s1" (PBX call "srv-3") answered and connected.
    void connectIncoming(bool video = false) {
        // The line has to be registered before the ring. The final take() drops the operations of
        // the setup, so a test sees just its own.
        registered();
        ring("s1", "srv-3", video, "Caller");
        runTask(notifier().answer());
        phone->emitEvent(SipCallConnected{"s1"});
        phone->take();
    }
    ProviderSubscription keep;
};

// The phase alone is ambiguous: `ringing` covers both a call ringing here and a callee ringing
// elsewhere after this side's own leg was answered. The direction tells them apart.
TEST(PhonePanel, PhaseFollowsTheSipStatusAndDirection) {
    struct Case {
        const char* what;
        std::function<void(PanelHarness&)> reach;
        ActiveCallPhase phase;
        CallDirection direction;
    };
    const Case cases[] = {
        {"a ring", [](PanelHarness& h) { h.ring("s1", "srv-3"); }, ActiveCallPhase::ringing,
         CallDirection::incoming},
        {"an answered ring",
         [](PanelHarness& h) {
             h.ring("s1", "srv-3");
             h.panel().answer();
         },
         ActiveCallPhase::connecting, CallDirection::incoming},
        {"a dial", [](PanelHarness& h) { h.dial(); }, ActiveCallPhase::calling,
         CallDirection::outgoing},
        {"an own leg answered while the callee rings",
         [](PanelHarness& h) {
             h.dial();
             h.ring("s1", "srv-1");
         },
         ActiveCallPhase::ringing, CallDirection::outgoing},
        {"a connected dial",
         [](PanelHarness& h) {
             h.dial();
             h.ring("s1", "srv-1");
             h.phone->emitEvent(SipCallConnected{"s1"});
         },
         ActiveCallPhase::connected, CallDirection::outgoing},
    };
    for (const Case& c : cases) {
        PanelHarness h;
        h.registered();
        // The dial gets the server id "srv-1". A later ring with that same id is taken as the
        // dial's own leg and joins it instead of counting as a new incoming call.
        h.originateReplies({{"call_id", "srv-1"}});
        c.reach(h);
        // Some scripts start work without awaiting it, as answer() does, so pending work is
        // settled before the view is read.
        settleCallLoopback();
        ASSERT_TRUE(h.view().call.has_value()) << c.what;
        EXPECT_EQ(h.view().call->phase, c.phase) << c.what;
        EXPECT_EQ(h.view().call->direction, c.direction) << c.what;
    }
}

TEST(PhonePanel, TheClockCountsFromTheConnectionTime) {
    // The plain harness is used because it does not watch the panel, which here must open after
    // the call has connected.
    CallStateHarness h;
    h.registered();
    h.ring("s1", "srv-3");
    runTask(h.notifier().answer());
    h.phone->emitEvent(SipCallConnected{"s1"});
    h.api.time.advance(2'500);
    // A panel opened later shows the time since the connection at once.
    auto keep = h.container.listen(phonePanelProvider, [] {});
    PhonePanelNotifier& panel = h.container.read(phonePanelProvider);
    EXPECT_EQ(panel.state().call->elapsed, std::chrono::milliseconds(2'500));
    // Ticks run from the moment the panel opened, one per second, and each recomputes the time
    // since the connection. Opened at 2,500 ms, the view stays there for 999 ms more and moves to
    // 3,500 on the next one.
    h.api.time.advance(999);
    EXPECT_EQ(panel.state().call->elapsed, std::chrono::milliseconds(2'500));
    h.api.time.advance(1);
    EXPECT_EQ(panel.state().call->elapsed, std::chrono::milliseconds(3'500));
    // Hold does not stop it.
    h.phone->emitEvent(SipCallHoldChanged{"s1", true});
    h.api.time.advance(1'000);
    EXPECT_EQ(panel.state().call->elapsed, std::chrono::milliseconds(4'500));
    EXPECT_TRUE(panel.state().call->isOn(CallToggle::hold));
    h.phone->emitEvent(SipCallEnded{"s1", std::nullopt});
    EXPECT_EQ(panel.state(), PhonePanelState{});
    // Another second after the end changes neither the timer count nor the state, so no leftover
    // tick writes into the cleared panel.
    const int timers = h.api.time.pendingTimers();
    h.api.time.advance(1'000);
    EXPECT_EQ(h.api.time.pendingTimers(), timers);
    EXPECT_EQ(panel.state(), PhonePanelState{});
}

TEST(PhonePanel, RecordingStepsAndTheirGuards) {
    PanelHarness h;
    // Every action gets a 200 reply, so when a step sends nothing, the panel's guard is the cause
    // and not a failing route.
    for (const char* action : {"start", "pause", "resume", "stop"}) {
        h.api.backend.onJson("POST", QStringLiteral("/calls/srv-3/record/") + action, 200,
                             QJsonObject{{"data", QJsonValue()}});
    }
    h.connectIncoming();
    struct Step {
        const char* what;
        std::function<void(PanelHarness&)> act;
        CallRecording recording;
        QStringList requests;
    };
    // The steps build on each other: off, recording, paused, off. A refused step leaves the state
    // where the one before it put it.
    const Step steps[] = {
        {"resume while off is refused",
         [](PanelHarness& h) { runTask(h.panel().record(CallRecordAction::resume)); },
         CallRecording::off,
         {}},
        {"the record toggle starts",
         [](PanelHarness& h) { h.panel().toggle(CallToggle::record); },
         CallRecording::recording,
         {"start"}},
        {"start while recording is refused",
         [](PanelHarness& h) { runTask(h.panel().record(CallRecordAction::start)); },
         CallRecording::recording,
         {}},
        {"pause",
         [](PanelHarness& h) { runTask(h.panel().record(CallRecordAction::pause)); },
         CallRecording::paused,
         {"pause"}},
        {"the record toggle stops a paused recording",
         [](PanelHarness& h) { h.panel().toggle(CallToggle::record); },
         CallRecording::off,
         {"stop"}},
    };
    for (const Step& step : steps) {
        h.api.backend.clearRequests();
        step.act(h);
        // toggle() gives no task to wait for, so the busy flag tells when the request is over. For
        // a refused step the flag is already down.
        spinUntil([&] { return !h.view().call->isRecordBusy; });
        QStringList sent;
        for (const FakeHttpRequest& request : h.api.backend.requests()) {
            // The last path part is the action: "/calls/srv-3/record/pause" gives "pause".
            sent << request.path.section('/', -1);
        }
        EXPECT_EQ(sent, step.requests) << step.what;
        EXPECT_EQ(h.view().call->recording, step.recording) << step.what;
        // A paused recording still counts as on, which is why the toggle sends "stop" from there
        // and not "resume".
        EXPECT_EQ(h.view().call->isOn(CallToggle::record), step.recording != CallRecording::off)
            << step.what;
        EXPECT_FALSE(h.view().call->isRecordBusy) << step.what;
    }
}

TEST(PhonePanel, ARecordingRefusalIsShownAndABusyStepBlocksAnother) {
    PanelHarness h;
    // The server's message becomes the panel's error as it stands, and the recording stays off.
    h.api.backend.onJson("POST", "/calls/srv-3/record/start", 422,
                         QJsonObject{{"message", "call_record_not_enabled"}});
    h.connectIncoming();
    runTask(h.panel().record(CallRecordAction::start));
    EXPECT_EQ(h.view().error, "call_record_not_enabled");
    EXPECT_EQ(h.view().call->recording, CallRecording::off);
    EXPECT_EQ(h.panel().clearError().error, std::nullopt);

    QPointer<FakeHttpResponder> pending;
    // Takes over the route from the 422 reply above and keeps the responder, so the test chooses
    // when the request is answered.
    h.api.backend.onDeferred("POST", "/calls/srv-3/record/start",
                             [&](const FakeHttpRequest&, FakeHttpResponder* r) { pending = r; });
    QCoro::Task<void> starting = h.panel().record(CallRecordAction::start);
    // The flag is set before the request first suspends, so there is no gap in which a second
    // press could slip through.
    EXPECT_TRUE(h.view().call->isRecordBusy);
    EXPECT_FALSE(h.view().call->canUse(CallToggle::record));
    h.panel().toggle(CallToggle::record);
    // The request travels through the event loop, so the responder exists only after some turns of
    // it.
    ASSERT_TRUE(spinUntil([&] { return !pending.isNull(); }));
    pending->send(FakeHttpReply::json(200, QJsonObject{}));
    runTask(std::move(starting));
    // Two in all: the refused start and the held one. The toggle pressed in between added none.
    EXPECT_EQ(h.api.backend.requestsTo("/calls/srv-3/record/start").size(), 2);
    EXPECT_EQ(h.view().call->recording, CallRecording::recording);
}

// The start request belongs to "srv-3", but its success arrives when "s2" is the connected call.
// The panel must match the answer to the call it was sent for; checking merely that some call is
// connected would mark the new one as recording.
TEST(PhonePanel, ARecordingAnswerForAnotherCallIsDropped) {
    PanelHarness h;
    QPointer<FakeHttpResponder> pending;
    h.api.backend.onDeferred("POST", "/calls/srv-3/record/start",
                             [&](const FakeHttpRequest&, FakeHttpResponder* r) { pending = r; });
    h.connectIncoming();
    QCoro::Task<void> starting = h.panel().record(CallRecordAction::start);
    ASSERT_TRUE(spinUntil([&] { return !pending.isNull(); }));
    h.phone->emitEvent(SipCallEnded{"s1", std::nullopt});
    h.ring("s2", "srv-4");
    runTask(h.notifier().answer());
    h.phone->emitEvent(SipCallConnected{"s2"});
    pending->send(FakeHttpReply::json(200, QJsonObject{}));
    runTask(std::move(starting));
    EXPECT_EQ(h.view().call->recording, CallRecording::off);
    EXPECT_FALSE(h.view().call->isRecordBusy);
}

// Each row breaks one of the three conditions and meets the other two. The server id matters
// because it is part of the request path.
TEST(PhonePanel, RecordingIsOfferedOnlyOnConnectedAudioCallsWithAServerCall) {
    struct Case {
        const char* what;
        bool video;
        bool connect;
        std::optional<QString> serverCallId;
    };
    const Case cases[] = {
        {"a video call", true, true, "srv-3"},
        {"before connection", false, false, "srv-3"},
        {"without a server call", false, true, std::nullopt},
    };
    for (const Case& c : cases) {
        PanelHarness h;
        h.registered();
        h.ring("s1", c.serverCallId, c.video);
        runTask(h.notifier().answer());
        if (c.connect) {
            h.phone->emitEvent(SipCallConnected{"s1"});
        }
        // Calls record() directly, past the toggle, so the guard is shown to sit in the action as
        // well as in canUse().
        runTask(h.panel().record(CallRecordAction::start));
        EXPECT_TRUE(h.api.backend.requests().isEmpty()) << c.what;
        EXPECT_FALSE(h.view().call->canUse(CallToggle::record)) << c.what;
    }
}

TEST(PhonePanel, TogglesReachThePhoneOnlyWhenUsable) {
    PanelHarness h;
    h.registered();
    h.ring("s1", "srv-3");
    // While the call still rings, mute, hold and speaker are dropped. The keypad is the panel's
    // own switch and needs no phone, so it turns on.
    h.panel().toggle(CallToggle::mute);
    h.panel().toggle(CallToggle::hold);
    h.panel().toggle(CallToggle::speaker);
    h.panel().toggle(CallToggle::keypad);
    EXPECT_TRUE(h.phone->operations.isEmpty());
    EXPECT_EQ(h.view().call->toggles, QList<CallToggle>{CallToggle::keypad});
    runTask(h.notifier().answer());
    h.phone->emitEvent(SipCallConnected{"s1"});
    h.phone->take();
    h.panel().toggle(CallToggle::mute);
    h.panel().toggle(CallToggle::hold);
    EXPECT_EQ(h.phone->operations, (QStringList{"setMuted s1 1", "setHeld s1 1"}));
    h.phone->emitEvent(SipCallMuteChanged{"s1", true});
    // A toggle shows as on once the phone confirms it. Hold was requested too, but no hold event
    // came, so it is missing here.
    EXPECT_EQ(h.view().call->toggles, (QList<CallToggle>{CallToggle::mute, CallToggle::keypad}));
    h.panel().toggle(CallToggle::keypad);
    EXPECT_EQ(h.view().call->toggles, QList<CallToggle>{CallToggle::mute});
}

TEST(PhonePanel, TheDialPad) {
    PanelHarness h;
    h.registered();
    // The pad holds 16 characters. The seventeenth key, a "6", is dropped and the earlier ones
    // stay.
    for (int i = 0; i < 17; ++i) {
        h.panel().appendKey(QString::number(i % 10));
    }
    EXPECT_EQ(h.view().number, "0123456789012345");
    h.panel().deleteLastKey();
    EXPECT_EQ(h.view().number, "012345678901234");
    h.panel().selectNumber("09123");
    EXPECT_EQ(h.view().padNumber(), "09123");

    // A ringing call is enough to lock the pad: adding, deleting and selecting all leave "09123"
    // in place.
    h.ring("s1", "srv-3");
    h.panel().appendKey("7");
    h.panel().deleteLastKey();
    h.panel().selectNumber("1");
    EXPECT_EQ(h.view().number, "09123");
}

TEST(PhonePanel, CallingAMemberShowsTheNumberUntilTheDialFails) {
    PanelHarness h;
    h.registered();
    h.originateReplies({{"call_id", "srv-1"}});
    runTask(h.panel().callMember("Mya", "0977", "u-mya"));
    EXPECT_EQ(h.view().call->number, "0977");
    EXPECT_EQ(h.view().call->displayName(), "Mya");
    EXPECT_EQ(h.api.backend.requestsTo("/calls/originate").size(), 1);
    // A call already exists, so this one is dropped and the request count stays at 1.
    runTask(h.panel().callMember("Other", "1", "u-2"));
    EXPECT_EQ(h.api.backend.requestsTo("/calls/originate").size(), 1);
    h.panel().endCall();
    EXPECT_FALSE(h.view().call.has_value());

    h.api.backend.onJson("POST", "/calls/originate", 409, QJsonObject{{"message", "callee_busy"}});
    runTask(h.panel().callMember("Mya", "0977", "u-mya"));
    EXPECT_EQ(h.state().error, "callee_busy");
    // The next call placed elsewhere shows no stale number.
    h.originateReplies({{"call_id", "srv-1"}});
    // This dial goes through the harness and not through the panel, so a "0977" left over from the
    // failed call would show up here.
    h.dial();
    EXPECT_EQ(h.view().call->number, "");

    // The entry has a number but no peer user id, and the number alone does not start a call back.
    CallLogEntry noPeer;
    noPeer.peerNumber = QStringLiteral("0977");
    // Ends the current call first, so that it cannot be the reason why nothing is sent.
    h.panel().endCall();
    const qsizetype before = h.api.backend.requestsTo("/calls/originate").size();
    runTask(h.panel().callBack(noPeer));
    EXPECT_EQ(h.api.backend.requestsTo("/calls/originate").size(), before);
}

} // namespace

namespace {

// Both requests are answered with success after the panel is gone. The waiting tasks must still
// finish, without touching the old panel or leaving a trace in the next one.
TEST(PhonePanel, AnswersAfterThePanelWentAreDropped) {
    CallStateHarness h;
    QList<QPointer<FakeHttpResponder>> pending;
    const auto hold = [&](const FakeHttpRequest&, FakeHttpResponder* r) { pending << r; };
    h.api.backend.onDeferred("POST", "/calls/srv-3/record/start", hold);
    h.api.backend.onDeferred("POST", "/calls/srv-3/transfer", hold);
    h.registered();
    h.ring("s1", "srv-3");
    runTask(h.notifier().answer());
    h.phone->emitEvent(SipCallConnected{"s1"});

    auto keep = h.container.listen(phonePanelProvider, [] {});
    PhonePanelNotifier& panel = h.container.read(phonePanelProvider);
    QCoro::Task<void> recording = panel.record(CallRecordAction::start);
    // The transfer is opened before a target is chosen, the order in which the panel takes these
    // steps.
    panel.startTransfer();
    QCoro::Task<void> transferring =
        panel.chooseTransfer(CallTransferMode::attended, TransferTarget{"u-kyaw", "Kyaw", ""});
    // Both requests must have arrived before the panel goes; otherwise there would be no late
    // answer to test.
    ASSERT_TRUE(spinUntil([&] { return pending.size() == 2; }));
    // Drops the sole subscription. The provider is disposed on a later turn and not at once, so
    // the clock is advanced by zero to let that run.
    keep = {};
    h.api.time.advance(0);
    // Without this check the test could pass with the old panel still alive. From here on `panel`
    // refers to something gone and is not used.
    ASSERT_FALSE(h.container.exists(phonePanelProvider));
    for (const QPointer<FakeHttpResponder>& reply : pending) {
        reply->send(
            FakeHttpReply::json(200, QJsonObject{{"data", QJsonObject{{"transfer_id", "t-1"}}}}));
    }
    runTask(std::move(recording));
    runTask(std::move(transferring));

    // A panel opened again starts from the phone's call, with nothing of the old one.
    auto again = h.container.listen(phonePanelProvider, [] {});
    const PhonePanelState& view = h.container.read(phonePanelProvider).state();
    EXPECT_EQ(view.call->recording, CallRecording::off);
    EXPECT_FALSE(view.call->isRecordBusy);
    EXPECT_FALSE(view.transfer.has_value());
}

} // namespace
