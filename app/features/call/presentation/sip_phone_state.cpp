#include "features/call/presentation/sip_phone_state.h"

namespace {

bool sipStreamHasVideo(const MediaStreamPtr& stream) {
    return stream && !stream->tracksOf(QStringLiteral("video")).isEmpty();
}

} // namespace

SipCallView SipCallView::copyWith(const Changes& changes) const {
    SipCallView next = *this;
    next.cameraOn = changes.cameraOn.value_or(cameraOn);
    if (changes.connectedAt) {
        next.connectedAt = changes.connectedAt;
    }
    if (changes.id) {
        next.id = changes.id;
    }
    next.isHeld = changes.isHeld.value_or(isHeld);
    next.isMuted = changes.isMuted.value_or(isMuted);
    next.isSpeakerOn = changes.isSpeakerOn.value_or(isSpeakerOn);
    next.isVideo = changes.isVideo.value_or(isVideo);
    next.localStream = changes.localStream.value_or(localStream);
    next.peerUserId = changes.peerUserId.value_or(peerUserId);
    next.remoteStream = changes.remoteStream.value_or(remoteStream);
    next.screenStream = changes.stopSharing ? nullptr : changes.screenStream.value_or(screenStream);
    if (changes.serverCallId) {
        next.serverCallId = changes.serverCallId;
    }
    next.status = changes.status.value_or(status);
    return next;
}

bool SipCallView::hasLocalVideo() const {
    return sipStreamHasVideo(localStream);
}

bool SipCallView::hasRemoteVideo() const {
    return sipStreamHasVideo(remoteStream);
}
