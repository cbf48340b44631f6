/*
 * Runs the phone notifier against a scripted phone, a fake backend and virtual time, then compares
 * the published state, the operations the phone recorded and the hang-up requests the backend
 * received. Many cases are rows of one table: a script dials, rings or moves the clock on a fresh
 * registered harness, and a shared check compares the end state. Overlapping dials, disposal and
 * session changes have tests of their own. A dial is a coroutine, so a script that acts before the
 * server's reply first waits until the originate has reached the backend, then answers it and runs
 * the task to its end. Further tests match caller signals to rings and check the desktop
 * permission.
 */
#include "call_state_harness.h"

#include "core/lifecycle/app_resumed_provider.h"
#include "dev_log_capture.h"
#include "features/call/data/desktop_call_permission.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// The own leg is recognised by this id: a ring carrying "srv-1" belongs to the dial, while one
// carrying "srv-7" or "srv-9" is foreign.
const QJsonObject kOwnLegReply{{"call_id", "srv-1"}};

// What a row expects once its script has run.
struct CallOutcome {
    // Compared whole and in order, so an extra or reordered phone operation fails the row. An
    // empty list means the phone was asked for nothing.
    QStringList phoneOps;
    // An empty status means that no call may be left in the state. Trailing members a row leaves
    // out take their defaults, so a row expecting {} wants no operation, call, error, refusal or
    // server hang-up.
    std::optional<SipCallStatus> status;
    std::optional<QString> id;
    std::optional<QString> error;
    std::optional<CallPermissionRefusal> refusal;
    // Counts the hang-ups of "srv-1" alone, the id handed out by kOwnLegReply.
    qsizetype serverHangUps = 0;
};

struct CallRow {
    const char* what;
    // An ASSERT inside a script returns from the lambda alone, so expectOutcome still runs
    // afterwards and may report follow-up failures for the same row.
    std::function<void(CallStateHarness&)> script;
    CallOutcome expected;
};

void expectOutcome(CallStateHarness& h, const CallRow& row) {
    // Hang-up requests travel over the loopback and may come after the script has ended. Spinning
    // waits for the expected number, and the settling below gives a surplus request time to
    // arrive, so the equality check catches too many as well as too few.
    if (row.expected.serverHangUps > 0) {
        spinUntil([&] { return h.hangUpsOf("srv-1") >= row.expected.serverHangUps; });
    }
    settleCallLoopback();
    const SipPhoneState& state = h.state();
    EXPECT_EQ(h.phone->operations, row.expected.phoneOps) << row.what;
    // Status and id are read through the optional call, so a row without a call compares nullopt
    // with nullopt instead of reading an empty optional.
    EXPECT_EQ(state.call ? std::optional(state.call->status) : std::nullopt, row.expected.status)
        << row.what;
    EXPECT_EQ(state.call ? state.call->id : std::nullopt, row.expected.id) << row.what;
    EXPECT_EQ(state.error, row.expected.error) << row.what;
    EXPECT_EQ(state.refusal, row.expected.refusal) << row.what;
    EXPECT_EQ(h.hangUpsOf("srv-1"), row.expected.serverHangUps) << row.what;
}

TEST(SipPhoneNotifierCalls, TransitionsAndEdgeCases) {
    const CallRow rows[] = {
        {"the own leg rings before the reply: held, then answered; a foreign held ring declined",
         [](CallStateHarness& h) {
             h.holdOriginate();
             QCoro::Task<void> dialing = h.notifier().dial("u-peer", "Peer");
             // The originate has to be at the backend before the rings come, or the case would not
             // show a ring overtaking the reply.
             ASSERT_TRUE(spinUntil([&] { return !h.pendingOriginate.isNull(); }));
             h.ring("s1", "srv-1");
             h.ring("s2", "srv-9");
             // Until the reply names the server call, neither ring can be told to be own or
             // foreign, so both are held. The reply with "srv-1" then settles them: s1 is answered
             // and s2 is hung up.
             EXPECT_TRUE(h.phone->operations.isEmpty());
             h.answerOriginate(kOwnLegReply);
             runTask(std::move(dialing));
         },
         {{"answer s1 video=0", "hangUp s2"}, SipCallStatus::connecting, "s1"}},
        {"the own leg ringing 15 s after the dial is answered",
         [](CallStateHarness& h) {
             h.originateReplies(kOwnLegReply);
             h.dial();
             // The last millisecond tested as still in time: the own leg is accepted at exactly
             // 15,000 ms after the dial.
             h.api.time.advance(15'000);
             h.ring("s1", "srv-1");
         },
         {{"answer s1 video=0"}, SipCallStatus::connecting, "s1"}},
        {"the own leg ringing at 16 s is declined; the dial fails at 30 s and the server call "
         "is hung up",
         [](CallStateHarness& h) {
             h.originateReplies(kOwnLegReply);
             h.dial();
             h.api.time.advance(16'000);
             h.ring("s1", "srv-1");
             // Declining the late leg does not end the dial, which goes on waiting in the calling
             // state.
             EXPECT_EQ(h.state().call->status, SipCallStatus::calling);
             // The dial limit counts from the dial, not from the declined ring: 16,000 + 13,999 =
             // 29,999 ms still has a call, and one more millisecond reaches 30,000 and fails it.
             h.api.time.advance(13'999);
             EXPECT_TRUE(h.state().call.has_value());
             h.api.time.advance(1);
         },
         {{"hangUp s1"}, std::nullopt, std::nullopt, "unexpected_error", std::nullopt, 1}},
        {"a ring with another PBX call id during a dial is declined",
         [](CallStateHarness& h) {
             h.originateReplies(kOwnLegReply);
             h.dial();
             h.ring("s1", "srv-7");
         },
         {{"hangUp s1"}, SipCallStatus::calling}},
        {"a ring without the header never matches the own leg",
         [](CallStateHarness& h) {
             h.originateReplies(kOwnLegReply);
             h.dial();
             // A ring without a PBX call id cannot be tied to the dial, even though it comes while
             // the own leg is awaited.
             h.ring("s1", std::nullopt);
         },
         {{"hangUp s1"}, SipCallStatus::calling}},
        {"a ring during a connected call is declined",
         [](CallStateHarness& h) {
             h.originateReplies(kOwnLegReply);
             h.dial();
             h.ring("s1", "srv-1");
             h.phone->emitEvent(SipCallConnected{"s1"});
             // The second ring repeats the own leg's id, which shows that a matching id is not
             // enough once the call is connected: s2 is declined and s1 stays the call.
             h.ring("s2", "srv-1");
         },
         {{"answer s1 video=0", "hangUp s2"}, SipCallStatus::connected, "s1"}},
        {"hang-up while the originate is pending: the call goes at once, the late call id is "
         "hung up on the server",
         [](CallStateHarness& h) {
             h.holdOriginate();
             QCoro::Task<void> dialing = h.notifier().dial("u-peer", "Peer");
             ASSERT_TRUE(spinUntil([&] { return !h.pendingOriginate.isNull(); }));
             // The server id is still unknown here, so the state is emptied without a server
             // hang-up. The reply below brings "srv-1", and that late id accounts for the one
             // hang-up the row expects.
             h.notifier().hangUp();
             EXPECT_FALSE(h.state().call.has_value());
             h.answerOriginate(kOwnLegReply);
             runTask(std::move(dialing));
         },
         {{}, std::nullopt, std::nullopt, std::nullopt, std::nullopt, 1}},
        {"hang-up after the reply hangs up the server call",
         [](CallStateHarness& h) {
             h.originateReplies(kOwnLegReply);
             h.dial();
             h.notifier().hangUp();
         },
         {{}, std::nullopt, std::nullopt, std::nullopt, std::nullopt, 1}},
        {"a dial address is dialled here; the outgoing leg becomes the call",
         [](CallStateHarness& h) {
             // A reply with "dial_uri" instead of "call_id" makes the phone place the call itself,
             // so there is no ring to answer. The call gets its id "s1" from the outgoing event.
             h.originateReplies({{"dial_uri", "sip:peer@pbx"}});
             h.dial();
             h.phone->emitEvent(SipOutgoingCall{"s1"});
             h.phone->emitEvent(SipCallConnected{"s1"});
         },
         {{"call sip:peer@pbx video=0"}, SipCallStatus::connected, "s1"}},
        {"a dial address that cannot be called while registered",
         [](CallStateHarness& h) {
             // The phone still records the attempt when it cannot place the call, hence the "call"
             // operation in the expected list beside the error.
             h.phone->callPlaced = false;
             h.originateReplies({{"dial_uri", "sip:peer@pbx"}});
             h.dial();
         },
         {{"call sip:peer@pbx video=0"}, std::nullopt, std::nullopt, "unexpected_error"}},
        {"a dial address that cannot be called while the line is down",
         [](CallStateHarness& h) {
             h.phone->callPlaced = false;
             h.holdOriginate();
             QCoro::Task<void> dialing = h.notifier().dial("u-peer", "Peer");
             ASSERT_TRUE(spinUntil([&] { return !h.pendingOriginate.isNull(); }));
             // The line drops between the dial and its reply. The same failure to place the call
             // is then reported as "sip_line_not_connected" instead of "unexpected_error", so the
             // registration status at the time of failure chooses the key.
             h.phone->emitRegistration(SipRegistrationStatus::unregistered);
             h.answerOriginate({{"dial_uri", "sip:peer@pbx"}});
             runTask(std::move(dialing));
         },
         {{"call sip:peer@pbx video=0"}, std::nullopt, std::nullopt, "sip_line_not_connected"}},
        {"a refused originate publishes the server's key",
         [](CallStateHarness& h) {
             // The message of the 409 body becomes the state's error unchanged, and no call is
             // left behind.
             h.api.backend.onJson("POST", "/calls/originate", 409,
                                  QJsonObject{{"message", "callee_busy"}});
             h.dial();
         },
         {{}, std::nullopt, std::nullopt, "callee_busy"}},
        {"a failed own leg publishes the user agent's cause",
         [](CallStateHarness& h) {
             h.originateReplies(kOwnLegReply);
             h.dial();
             h.ring("s1", "srv-1");
             // The cause is published as it stands because the call was dialled from here. The
             // incoming row further down ends with a cause too and expects no error.
             h.phone->emitEvent(SipCallEnded{"s1", "Busy Here"});
         },
         {{"answer s1 video=0"}, std::nullopt, std::nullopt, "Busy Here"}},
        {"a ring not answered within 60 s is rejected without an error",
         [](CallStateHarness& h) {
             h.ring("s1", "srv-3");
             // Stops one millisecond short: at 59,999 ms the ring is still there, and at 60,000 ms
             // it is rejected.
             h.api.time.advance(59'999);
             EXPECT_TRUE(h.state().call.has_value());
             h.api.time.advance(1);
         },
         {{"hangUp s1"}}},
        {"an incoming call ended with a cause is no error",
         [](CallStateHarness& h) {
             h.ring("s1", "srv-3");
             runTask(h.notifier().answer());
             h.phone->emitEvent(SipCallEnded{"s1", "Request Terminated"});
         },
         {{"answer s1 video=0"}}},
        {"answering a video call with the camera refused answers without camera",
         [](CallStateHarness& h) {
             h.ring("s1", "srv-3", true);
             // Answers are used in the order of the requests, microphone first and camera second.
             // The refused camera changes the answer to video=0 and is kept as the refusal, but
             // the call goes on.
             h.permission->answers = {MediaAccess::granted, MediaAccess::denied};
             runTask(h.notifier().answer());
             EXPECT_FALSE(h.state().call->cameraOn);
         },
         {{"answer s1 video=0"},
          SipCallStatus::connecting,
          "s1",
          std::nullopt,
          CallPermissionRefusal{CallDevice::camera, MediaAccess::denied}}},
        {"answering with the microphone refused rejects the call",
         [](CallStateHarness& h) {
             h.ring("s1", "srv-3", true);
             // One answer is enough: the blocked microphone rejects the call, and the refusal
             // names the microphone although this is a video call.
             h.permission->answers = {MediaAccess::blocked};
             runTask(h.notifier().answer());
         },
         {{"hangUp s1"},
          std::nullopt,
          std::nullopt,
          std::nullopt,
          CallPermissionRefusal{CallDevice::microphone, MediaAccess::blocked}}},
        {"a refused microphone stops the dial before the originate",
         [](CallStateHarness& h) {
             h.permission->answers = {MediaAccess::denied};
             h.dial();
             // Permission comes before the network, so a refused microphone must leave no server
             // call that would need hanging up.
             EXPECT_TRUE(h.api.backend.requestsTo("/calls/originate").isEmpty());
         },
         {{},
          std::nullopt,
          std::nullopt,
          std::nullopt,
          CallPermissionRefusal{CallDevice::microphone, MediaAccess::denied}}},
        {"a registration event clears the error and the refusal",
         [](CallStateHarness& h) {
             h.api.backend.onJson("POST", "/calls/originate", 409,
                                  QJsonObject{{"message", "callee_busy"}});
             h.dial();
             // Proves that the error was really set, since the empty outcome expected afterwards
             // would also hold if it had never been published.
             EXPECT_EQ(h.state().error, "callee_busy");
             h.phone->emitRegistration(SipRegistrationStatus::registered);
         },
         {}},
    };
    for (const CallRow& row : rows) {
        // A new harness for each row keeps virtual time, recorded operations and backend replies
        // of one row out of the next.
        CallStateHarness h;
        h.registered();
        row.script(h);
        expectOutcome(h, row);
    }
}

TEST(SipPhoneNotifierCalls, DialPressedTwiceDuringTheAccessCheckDialsOnce) {
    CallStateHarness h;
    h.registered();
    h.originateReplies(kOwnLegReply);
    // Holds the permission answer back, which keeps the first dial waiting at the access check
    // while the second one is made.
    h.permission->holdAnswers = true;
    QCoro::Task<void> first = h.notifier().dial("u-peer", "Peer");
    // The second dial runs to its end while the first still waits. It has to return by itself,
    // because the permission answer is released only afterwards.
    runTask(h.notifier().dial("u-peer", "Peer"));
    h.permission->holdAnswers = false;
    h.permission->release();
    runTask(std::move(first));
    // One permission request and one originate show that the second press was dropped before the
    // access check, not merely before the request to the server.
    EXPECT_EQ(h.permission->operations, QStringList{"request microphone"});
    EXPECT_EQ(h.api.backend.requestsTo("/calls/originate", "POST").size(), 1);
    EXPECT_EQ(h.state().call->serverCallId, "srv-1");
}

TEST(SipPhoneNotifierCalls, DialsOnlyOnARegisteredIdleLine) {
    CallStateHarness h;
    h.originateReplies(kOwnLegReply);
    // Dialled before the line is registered, so nothing may happen, although a valid reply is
    // ready.
    h.dial();
    EXPECT_FALSE(h.state().call.has_value());
    h.registered();
    h.ring("s1", "srv-3");
    // The line is registered now but occupied by an incoming ring. That ring must stay as it is,
    // and the dial must stop before asking for the microphone or the server.
    h.dial();
    EXPECT_EQ(h.state().call->status, SipCallStatus::incoming);
    EXPECT_TRUE(h.api.backend.requestsTo("/calls/originate").isEmpty());
    EXPECT_TRUE(h.permission->operations.isEmpty());
}

TEST(SipPhoneNotifierCalls, AnOlderDialsReplyOnlyHangsUpItsServerCall) {
    CallStateHarness h;
    h.registered();
    h.holdOriginate();
    QCoro::Task<void> first = h.notifier().dial("u-peer", "Peer");
    ASSERT_TRUE(spinUntil([&] { return !h.pendingOriginate.isNull(); }));
    // Keeps the first responder apart before the field is cleared for the second dial, so the two
    // replies can be sent in reverse order.
    QPointer<FakeHttpResponder> firstReply = h.pendingOriginate;
    h.notifier().hangUp();
    h.pendingOriginate.clear();
    QCoro::Task<void> second = h.notifier().dial("u-peer", "Peer");
    h.answerOriginate({{"call_id", "srv-2"}});
    runTask(std::move(second));
    // The older reply comes last, when the second dial already owns the state. Its "srv-1" may be
    // used for a server hang-up and must not replace "srv-2".
    firstReply->send(FakeHttpReply::json(200, QJsonObject{{"data", kOwnLegReply}}));
    runTask(std::move(first));
    ASSERT_TRUE(spinUntil([&] { return h.hangUpsOf("srv-1") == 1; }));
    EXPECT_EQ(h.state().call->serverCallId, "srv-2");
    // The hang-up has to go to the abandoned call alone, or the older reply would end the newer
    // call.
    EXPECT_EQ(h.hangUpsOf("srv-2"), 0);
}

TEST(SipPhoneNotifierCalls, EventsOfOtherCallsChangeNothing) {
    CallStateHarness h;
    h.registered();
    h.ring("s1", "srv-3");
    // A copy, not a reference, so that it keeps the state as it was before the stray events.
    const SipPhoneState before = h.state();
    // These events carry the id "s9" while the live call is "s1". An event applied without
    // comparing ids would end, mute, hold or connect the wrong call.
    const SipCallEvent strays[] = {
        SipCallConnected{"s9"},         SipCallHoldChanged{"s9", true},
        SipCallMuteChanged{"s9", true}, SipCallStream{"s9", fakeMediaStream("m", 1, 1), false},
        SipCallEnded{"s9", "gone"},
    };
    for (const SipCallEvent& event : strays) {
        h.phone->emitEvent(event);
    }
    EXPECT_EQ(h.state(), before);
}

TEST(SipPhoneNotifierCalls, ARemoteVideoTrackMakesAVoiceCallVideoWithTheCameraOff) {
    CallStateHarness h;
    h.registered();
    h.ring("s1", "srv-3");
    runTask(h.notifier().answer());
    h.phone->emitEvent(SipCallConnected{"s1"});
    // The last value marks a local stream; false makes this the other party's video.
    h.phone->emitEvent(SipCallStream{"s1", fakeMediaStream("remote", 1, 1), false});
    EXPECT_TRUE(h.state().call->isVideo);
    EXPECT_FALSE(h.state().call->cameraOn);
    EXPECT_TRUE(h.state().call->hasRemoteVideo());
    // No upgrade: the camera stays off until the user turns it on.
    EXPECT_FALSE(h.phone->operations.contains("addVideo s1"));
}

TEST(SipPhoneNotifierCalls, AVideoOwnLegAnsweredWithoutVideoIsUpgradedWhenConnected) {
    CallStateHarness h;
    h.registered();
    h.originateReplies(kOwnLegReply);
    h.dial("u-peer", true);
    // The dial asked for video but the leg rings without it. The leg is answered with video=0, and
    // "addVideo" may follow only after the connected event.
    h.ring("s1", "srv-1", false);
    h.phone->emitEvent(SipCallConnected{"s1"});
    settleCallLoopback();
    EXPECT_EQ(h.phone->operations, (QStringList{"answer s1 video=0", "addVideo s1"}));
    EXPECT_TRUE(h.state().call->isVideo);
    // Virtual time has not moved since the connected event, so the recorded moment equals the
    // present one exactly.
    EXPECT_EQ(h.state().call->connectedAt, h.api.time.now());
}

TEST(SipPhoneNotifierCalls, TheCallSessionStartsThePhoneAndResumeReconnects) {
    CallStateHarness h;
    // Creating the notifier alone must not touch the phone. The start comes after a user and a
    // company with a PBX are both in the session.
    h.notifier();
    EXPECT_TRUE(h.phone->take().isEmpty());
    SessionNotifier& session = h.container.read(sessionProvider);
    User user;
    user.id = QStringLiteral("u-me");
    session.updateUser(user);
    session.updateCurrentCompany(CallHarness::company("c1", true));
    ASSERT_TRUE(spinUntil([&] { return h.phone->operations.contains("start me"); }));
    // Empties the recorded operations, so the check below sees what the resume caused and nothing
    // from the start.
    h.phone->take();
    // Going to false first makes the following true a change, which is what counts as a resume.
    h.container.read(appResumedProvider).set(false);
    h.container.read(appResumedProvider).set(true);
    EXPECT_EQ(h.phone->take(), QStringList{"reconnect"});
}

TEST(SipPhoneNotifierCalls, DisposalDeclinesHeldRings) {
    CallStateHarness h;
    h.registered();
    h.holdOriginate();
    QCoro::Task<void> dialing = h.notifier().dial("u-peer", "Peer");
    ASSERT_TRUE(spinUntil([&] { return !h.pendingOriginate.isNull(); }));
    // The ring is held because the originate has no reply yet, so disposal meets a ring that has
    // been neither answered nor declined.
    h.ring("s1", "srv-1");
    h.container.dispose();
    EXPECT_EQ(h.phone->operations, QStringList{"hangUp s1"});
    // The reply comes after disposal. It would have matched the held ring, yet it must not add an
    // answer or a second hang-up.
    h.answerOriginate(kOwnLegReply);
    runTask(std::move(dialing));
    EXPECT_EQ(h.phone->operations, QStringList{"hangUp s1"});
}

TEST(SipPhoneNotifierCallerId, TheSignalNamesTheCaller) {
    struct Case {
        const char* what;
        // Age of the signal when the ring comes, in virtual milliseconds.
        std::int64_t ageMs;
        QString signalCallId;
        std::optional<QString> ringCallId;
        QString signalName;
        QString ringName;
        QString expected;
    };
    // An equal PBX call id wins whatever the age and the name. Without it the signal may be at
    // most 15,000 ms old, so 15,001 fails, and the names must agree after trimming and ignoring
    // case, as " caller " and "CALLER" do. A name missing on either side does not stand in the
    // way.
    const Case cases[] = {
        {"same PBX call id, old signal", 60'000, "srv-3", "srv-3", "Other", "Caller", "u-7"},
        {"same name within 15 s", 15'000, "srv-x", "srv-3", " caller ", "CALLER", "u-7"},
        {"same name after 15 s", 15'001, "srv-x", "srv-3", "Caller", "Caller", ""},
        {"other name", 1'000, "srv-x", "srv-3", "Other", "Caller", ""},
        {"a ring without name takes any recent signal", 1'000, "srv-x", std::nullopt, "Other", "",
         "u-7"},
        {"a signal without name matches any ring", 1'000, "srv-x", "srv-3", "", "Caller", "u-7"},
    };
    for (const Case& c : cases) {
        CallStateHarness h;
        h.registered();
        h.signal(c.signalCallId, "u-7", c.signalName, c.ageMs);
        h.ring("s1", c.ringCallId, false, c.ringName);
        EXPECT_EQ(h.state().call->peerUserId, c.expected) << c.what;
    }
}

TEST(SipPhoneNotifierCallerId, ASignalAfterTheRingFillsInTheCaller) {
    CallStateHarness h;
    h.registered();
    h.ring("s1", "srv-3", false, "Caller");
    EXPECT_EQ(h.state().call->peerUserId, "");
    // Neither the call id nor the name fits the ring, so the caller stays unknown.
    h.signal("srv-x", "u-8", "Someone else");
    EXPECT_EQ(h.state().call->peerUserId, "");
    // The call id fits, which is enough even though the name differs.
    h.signal("srv-3", "u-7", "Someone else");
    EXPECT_EQ(h.state().call->peerUserId, "u-7");
    // Id and name both fit, but a caller already filled in is not replaced by a later signal.
    h.signal("srv-3", "u-9", "Caller");
    EXPECT_EQ(h.state().call->peerUserId, "u-7");
}

TEST(DesktopCallPermission, GrantsWithoutPromptAndSaysWhenSettingsDidNotOpen) {
    DevLogCapture log;
    DesktopCallPermission permission;
    // Granted comes back at once without a prompt; the log line below is the trace that no
    // question was asked here.
    EXPECT_EQ(runTask(permission.request(CallDevice::camera)), MediaAccess::granted);
    runTask(permission.openSettings());
    EXPECT_EQ(
        log.lines,
        (QStringList{"CallPermission: camera: no prompt on this platform — WebRTC asks the OS",
                     "CallPermission: app settings screen did not open"}));
}

} // namespace
