// The media controls of SipPhoneNotifier: mute, hold, speaker, camera, video upgrade and
// screen sharing.
#include "features/call/domain/repositories/sip_phone.h"
#include "features/call/presentation/sip_phone_notifier.h"

namespace {

// Clears a re-entry guard on every way out, unless its owner is gone.
class SipGuardReset {
public:
    // Holds a reference into the notifier, so `alive` has to be the guard taken from that same
    // notifier; the flag is already true by the time this is built.
    SipGuardReset(bool& flag, LifetimeToken alive) : flag_(flag), alive_(std::move(alive)) {}
    ~SipGuardReset() {
        // With the notifier gone, `flag_` refers to freed memory, so the token is tested before
        // the write.
        if (alive_) {
            flag_ = false;
        }
    }
    // A copy would clear the flag a second time, possibly while a later start already holds it.
    SipGuardReset(const SipGuardReset&) = delete;
    SipGuardReset& operator=(const SipGuardReset&) = delete;

private:
    bool& flag_;
    LifetimeToken alive_;
};

} // namespace

void SipPhoneNotifier::setMuted(bool muted) {
    const std::optional<SipCallView>& call = state().call;
    if (call && call->id) {
        // The state follows the phone's mute event.
        phone_->setMuted(*call->id, muted);
    }
}

void SipPhoneNotifier::setHeld(bool held) {
    const std::optional<SipCallView>& call = state().call;
    if (!call || !call->id || call->status != SipCallStatus::connected) {
        return;
    }
    // Only a failed request is reported here; `isHeld` is not written by this method.
    if (!phone_->setHeld(*call->id, held)) {
        publishError(QStringLiteral("call_hold_failed"));
    }
}

QCoro::Task<void> SipPhoneNotifier::setSpeakerOn(bool on) {
    if (!state().call) {
        co_return;
    }
    const LifetimeToken alive = guard();
    // This copy keeps the phone alive across the suspension even if the notifier goes away
    // meanwhile.
    const std::shared_ptr<SipPhone> phone = phone_;
    QCoro::Task<bool> switching = phone->setSpeakerOn(on);
    const bool switched = co_await switching;
    // The call may have ended while the switch ran; then there is neither a view to update nor a
    // screen to tell.
    if (!alive || !state().call) {
        co_return;
    }
    if (switched) {
        setCall(state().call->copyWith({.isSpeakerOn = on}));
    } else {
        publishError(QStringLiteral("speaker_switch_failed"));
    }
}

void SipPhoneNotifier::toggleCamera() {
    const std::optional<SipCallView>& call = state().call;
    if (!call || !call->id || !call->hasLocalVideo()) {
        return;
    }
    // The new value comes from the view, not the phone: `cameraOn` true sends false and shows
    // false at once.
    const bool enabled = !call->cameraOn;
    phone_->setCameraEnabled(*call->id, enabled);
    setCall(call->copyWith({.cameraOn = enabled}));
}

QCoro::Task<void> SipPhoneNotifier::startVideo() {
    const std::optional<SipCallView>& call = state().call;
    // `videoStarting_` covers the gap in which a second tap would still find no local video and
    // add it twice.
    if (!call || !call->id || call->status != SipCallStatus::connected || call->hasLocalVideo() ||
        videoStarting_) {
        co_return;
    }
    // Copied before the first suspension, since `call` refers to state that can be replaced while
    // this waits.
    const QString id = *call->id;
    videoStarting_ = true;
    const LifetimeToken alive = guard();
    const SipGuardReset reset(videoStarting_, alive);
    QCoro::Task<std::optional<AccessCheck>> checking = checkAccess({CallDevice::camera});
    const std::optional<AccessCheck> access = co_await checking;
    // No result at all ends quietly, whereas a result carrying a refusal is published below.
    if (!alive || !access) {
        co_return;
    }
    if (access->refusal) {
        // Set directly because both `setCall` and `publishError` drop a refusal; registration and
        // call are carried over and an old error is cleared.
        setState(SipPhoneState{state().registration, state().call, std::nullopt, access->refusal});
        co_return;
    }
    const std::shared_ptr<SipPhone> phone = phone_;
    QCoro::Task<bool> adding = phone->addVideo(id);
    const bool added = co_await adding;
    // Another call may have taken this one's place during the waits, and it must not be marked as
    // video or given this one's error.
    if (!alive || !state().call || state().call->id != id) {
        co_return;
    }
    if (added) {
        setCall(state().call->copyWith({.cameraOn = true, .isVideo = true}));
    } else {
        publishError(QStringLiteral("video_unavailable"));
    }
}

QCoro::Task<void> SipPhoneNotifier::startScreenShare(QString sourceId) {
    const std::optional<SipCallView>& call = state().call;
    // Sharing needs a connected call with local video, so an audio call has to go through
    // `startVideo` first.
    if (!call || !call->id || !call->isReadyToShareScreen() || call->screenStream ||
        screenShareStarting_) {
        co_return;
    }
    const QString id = *call->id;
    screenShareStarting_ = true;
    const LifetimeToken alive = guard();
    const SipGuardReset reset(screenShareStarting_, alive);
    const std::shared_ptr<SipPhone> phone = phone_;
    QCoro::Task<MediaStreamPtr> starting = phone->startScreenShare(id, sourceId);
    const MediaStreamPtr screen = co_await starting;
    if (!alive || !state().call || state().call->id != id) {
        co_return;
    }
    // A null stream is how the phone reports that sharing did not start.
    if (screen) {
        setCall(state().call->copyWith({.screenStream = screen}));
    } else {
        publishError(QStringLiteral("screen_share_failed"));
    }
}

QCoro::Task<void> SipPhoneNotifier::stopScreenShare() {
    const std::optional<SipCallView>& call = state().call;
    if (!call || !call->id || !call->screenStream) {
        co_return;
    }
    // Taken before `setCall` replaces the state that `call` refers to.
    const QString id = *call->id;
    // The screens stop showing the share at once.
    setCall(call->copyWith({.stopSharing = true}));
    const LifetimeToken alive = guard();
    const std::shared_ptr<SipPhone> phone = phone_;
    QCoro::Task<bool> stopping = phone->stopScreenShare(id);
    const bool cameraBack = co_await stopping;
    // False from the phone is worth an error only while the same call is still shown; by then the
    // share is already gone from the view.
    if (!alive || cameraBack || !state().call || state().call->id != id) {
        co_return;
    }
    publishError(QStringLiteral("video_unavailable"));
}
