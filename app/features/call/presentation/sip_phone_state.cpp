/*
 * Derives new call views from old ones and answers whether a side has video. Views are changed by
 * copying, so the notifier publishes a whole new value each time, and the video tests read the
 * streams rather than `isVideo` or `cameraOn`.
 */
#include "features/call/presentation/sip_phone_state.h"

#include "utils/common/apply_change.h"

namespace {

bool sipStreamHasVideo(const MediaStreamPtr& stream) {
    return stream && !stream->tracksOf(QStringLiteral("video")).isEmpty();
}

} // namespace

SipCallView SipCallView::copyWith(const Changes& changes) const {
    SipCallView next = *this;
    applyChange(next.cameraOn, changes.cameraOn);
    applyChange(next.connectedAt, changes.connectedAt);
    applyChange(next.id, changes.id);
    applyChange(next.isHeld, changes.isHeld);
    applyChange(next.isMuted, changes.isMuted);
    applyChange(next.isSpeakerOn, changes.isSpeakerOn);
    applyChange(next.isVideo, changes.isVideo);
    applyChange(next.localStream, changes.localStream);
    applyChange(next.peerUserId, changes.peerUserId);
    applyChange(next.remoteStream, changes.remoteStream);
    // `stopSharing` wins over a stream given in the same change; without either, the current share
    // stays.
    next.screenStream = changes.stopSharing ? nullptr : changes.screenStream.value_or(screenStream);
    applyChange(next.serverCallId, changes.serverCallId);
    applyChange(next.status, changes.status);
    return next;
}

bool SipCallView::hasLocalVideo() const {
    return sipStreamHasVideo(localStream);
}

bool SipCallView::hasRemoteVideo() const {
    return sipStreamHasVideo(remoteStream);
}
