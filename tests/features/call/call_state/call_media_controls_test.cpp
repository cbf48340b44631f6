/*
 * Checks what the phone notifier does with video, screen share, hold, mute and speaker during a
 * call, using a scripted phone in place of a real one. Commands go from the notifier to the phone,
 * which lists them in operations; state comes back through replies and emitted events. With
 * holdReplies set, a command stays open until release(), which lets a test place an event or a
 * second press in between. Most tests start from connectCall and compare the whole operations
 * list, so an extra command fails them too.
 */
#include "call_state_harness.h"

#include "features/call/presentation/call_media_providers.h"

#include <gtest/gtest.h>

namespace {

// A connected incoming call "s1"; with `localVideo` its local stream carries a camera track.
void connectCall(CallStateHarness& h, bool localVideo) {
    h.registered();
    h.ring("s1", "srv-3", localVideo);
    runTask(h.notifier().answer());
    h.phone->emitEvent(SipCallConnected{"s1"});
    h.phone->emitEvent(SipCallStream{"s1", fakeMediaStream("local", 1, localVideo ? 1 : 0), true});
    // Empties the record of operations, so that a test finds just its own commands there and not
    // the answer made here.
    h.phone->take();
}

TEST(SipPhoneMediaControls, TwoQuickVideoPressesStartOneUpgrade) {
    CallStateHarness h;
    connectCall(h, false);
    h.phone->holdReplies = true;
    QCoro::Task<void> first = h.notifier().startVideo();
    // Run to its end while the first press is still waiting for the phone. It can finish only
    // because the second press returns without asking the phone.
    runTask(h.notifier().startVideo());
    h.phone->release();
    runTask(std::move(first));
    EXPECT_EQ(h.phone->operations, QStringList{"addVideo s1"});
    EXPECT_TRUE(h.state().call->isVideo);
    EXPECT_TRUE(h.state().call->cameraOn);

    // The guard is free again: a failed upgrade says so.
    h.phone->holdReplies = false;
    // The phone now reports that no video was added. The error can appear only if this third press
    // really got through to it.
    h.phone->videoAdded = false;
    runTask(h.notifier().startVideo());
    EXPECT_EQ(h.state().error, "video_unavailable");
}

TEST(SipPhoneMediaControls, ARefusedCameraKeepsTheCallWithoutVideo) {
    CallStateHarness h;
    connectCall(h, false);
    h.permission->answers = {MediaAccess::denied};
    runTask(h.notifier().startVideo());
    // Permission is asked before the phone is told anything, so a refusal needs nothing undone.
    EXPECT_TRUE(h.phone->operations.isEmpty());
    EXPECT_EQ(h.state().refusal, (CallPermissionRefusal{CallDevice::camera, MediaAccess::denied}));
    EXPECT_EQ(h.state().call->status, SipCallStatus::connected);
}

TEST(SipPhoneMediaControls, AResultForACallThatChangedIsDropped) {
    CallStateHarness h;
    connectCall(h, false);
    h.phone->holdReplies = true;
    // A failed upgrade would normally set an error, so a result wrongly applied to the second call
    // would show in its state.
    h.phone->videoAdded = false;
    QCoro::Task<void> upgrading = h.notifier().startVideo();
    h.phone->emitEvent(SipCallEnded{"s1", std::nullopt});
    h.ring("s2", "srv-4");
    const SipPhoneState ringing = h.state();
    h.phone->release();
    runTask(std::move(upgrading));
    // The whole state is compared, which covers the error as well as the new call.
    EXPECT_EQ(h.state(), ringing);
}

TEST(SipPhoneMediaControls, ScreenShareFailsWithoutAccessAndStartsOnTheNextTry) {
    CallStateHarness h;
    connectCall(h, true);
    const MediaStreamPtr screen = fakeMediaStream("screen", 0, 1);
    // Handed out in order: the null makes the first attempt fail, the stream serves the second.
    h.phone->shares = {nullptr, screen};
    runTask(h.notifier().startScreenShare("screen:0"));
    EXPECT_EQ(h.state().error, "screen_share_failed");
    EXPECT_EQ(h.state().call->screenStream, nullptr);
    runTask(h.notifier().startScreenShare("screen:0"));
    EXPECT_EQ(h.state().call->screenStream, screen);
    // The successful attempt also clears the error left by the failed one.
    EXPECT_FALSE(h.state().error.has_value());
    // Already sharing: a second start does nothing.
    runTask(h.notifier().startScreenShare("screen:1"));
    EXPECT_EQ(h.phone->operations,
              (QStringList{"startScreenShare s1 screen:0", "startScreenShare s1 screen:0"}));
}

TEST(SipPhoneMediaControls, AnAudioCallCannotShare) {
    CallStateHarness h;
    connectCall(h, false);
    // A stream is ready, so the refusal comes from the notifier and not from a phone with nothing
    // to share.
    h.phone->shares = {fakeMediaStream("screen", 0, 1)};
    runTask(h.notifier().startScreenShare("screen:0"));
    EXPECT_TRUE(h.phone->operations.isEmpty());
    EXPECT_FALSE(h.state().call->isReadyToShareScreen());
}

TEST(SipPhoneMediaControls, StoppingAShareKeepsTheCameraAsItWas) {
    CallStateHarness h;
    connectCall(h, true);
    h.notifier().toggleCamera();
    EXPECT_FALSE(h.state().call->cameraOn);
    h.phone->shares = {fakeMediaStream("screen", 0, 1)};
    runTask(h.notifier().startScreenShare("screen:0"));
    h.phone->holdReplies = true;
    QCoro::Task<void> stopping = h.notifier().stopScreenShare();
    // The share leaves the screens before the phone answers.
    EXPECT_EQ(h.state().call->screenStream, nullptr);
    // The phone brings back a camera stream while the stop is still open. The new stream is taken
    // over, but the user had switched the camera off, and that choice must outlive the share.
    h.phone->emitEvent(SipCallStream{"s1", fakeMediaStream("camera", 0, 1), true});
    h.phone->release();
    runTask(std::move(stopping));
    EXPECT_FALSE(h.state().call->cameraOn);
    EXPECT_EQ(h.state().call->localStream->id, "camera");
    EXPECT_FALSE(h.state().error.has_value());
    EXPECT_EQ(h.phone->operations,
              (QStringList{"setCameraEnabled s1 0", "startScreenShare s1 screen:0",
                           "stopScreenShare s1"}));

    h.phone->holdReplies = false;
    // The share ends but the camera does not come back, which is reported as a video error and not
    // as a failed share.
    h.phone->cameraBack = false;
    h.phone->shares = {fakeMediaStream("screen", 0, 1)};
    runTask(h.notifier().startScreenShare("screen:0"));
    runTask(h.notifier().stopScreenShare());
    EXPECT_EQ(h.state().error, "video_unavailable");
}

TEST(SipPhoneMediaControls, HoldMuteAndSpeakerFollowThePhone) {
    CallStateHarness h;
    connectCall(h, false);
    h.notifier().setMuted(true);
    // The command alone changes nothing; the state follows when the phone reports the change.
    EXPECT_FALSE(h.state().call->isMuted);
    h.phone->emitEvent(SipCallMuteChanged{"s1", true});
    EXPECT_TRUE(h.state().call->isMuted);

    h.notifier().setHeld(true);
    EXPECT_FALSE(h.state().error.has_value());
    h.phone->emitEvent(SipCallHoldChanged{"s1", true});
    EXPECT_TRUE(h.state().call->isHeld);
    // A hold that could not be sent is reported at once, without waiting for an event, and the
    // call goes on.
    h.phone->holdSent = false;
    h.notifier().setHeld(false);
    EXPECT_EQ(h.state().error, "call_hold_failed");
    EXPECT_TRUE(h.state().call.has_value());

    runTask(h.notifier().setSpeakerOn(true));
    EXPECT_EQ(h.state().error, "speaker_switch_failed");
    EXPECT_FALSE(h.state().call->isSpeakerOn);
    // The speaker command reached the phone and was turned down there, so the state still says
    // off.
    EXPECT_EQ(h.phone->operations,
              (QStringList{"setMuted s1 1", "setHeld s1 1", "setHeld s1 0", "setSpeakerOn 1"}));
    EXPECT_FALSE(h.container.read(canSwitchSpeakerProvider));
    EXPECT_TRUE(h.container.read(canShareScreenProvider));
}

// The phone shows the hold at once; when the peer refuses it or never answers, the call
// goes back to its former state and the user is told.
TEST(SipPhoneMediaControls, AHoldThePeerDidNotTakeReturnsAndIsReported) {
    // The hold state before the request. For "resume refused" it is true: the call goes from held
    // to resumed and back to held.
    struct Case {
        const char* name;
        bool from;
    };
    for (const Case c : {Case{"hold refused", false}, Case{"resume refused", true}}) {
        SCOPED_TRACE(c.name);
        CallStateHarness h;
        connectCall(h, false);
        h.phone->emitEvent(SipCallHoldChanged{"s1", c.from});
        h.notifier().setHeld(!c.from);
        h.phone->emitEvent(SipCallHoldChanged{"s1", !c.from});
        EXPECT_EQ(h.state().call->isHeld, !c.from);
        EXPECT_FALSE(h.state().error.has_value());

        // The third field marks a change the peer did not accept. The same event without it, as
        // sent above, moves the state and raises no error.
        h.phone->emitEvent(SipCallHoldChanged{"s1", c.from, true});
        ASSERT_TRUE(h.state().call.has_value());
        EXPECT_EQ(h.state().call->isHeld, c.from);
        EXPECT_EQ(h.state().error, "call_hold_failed");
    }
}

TEST(SipPhoneMediaControls, HoldIsRefusedBeforeTheCallIsConnected) {
    CallStateHarness h;
    h.registered();
    h.ring("s1", "srv-3");
    h.notifier().setHeld(true);
    h.notifier().toggleCamera();
    // Neither command reaches the phone while the call is still ringing.
    EXPECT_TRUE(h.phone->operations.isEmpty());
}

TEST(SipPhoneMediaControls, ScreenSourcesComeFromThePhone) {
    CallStateHarness h;
    h.phone->sources = {ScreenSource{"screen:0", "Screen 1", false, {}},
                        ScreenSource{"window:7", "Editor", true, {}}};
    auto keep = h.container.listen(screenSourcesProvider, [] {});
    ASSERT_TRUE(
        spinUntil([&] { return h.container.read(screenSourcesProvider).state().hasValue(); }));
    EXPECT_EQ(h.container.read(screenSourcesProvider).state().value(), h.phone->sources);
    // Having sources does not select one; that is left to the user.
    EXPECT_FALSE(h.container.read(selectedScreenSourceProvider).state().has_value());
}

} // namespace
