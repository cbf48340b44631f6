/*
 * Layers an overlay over the remote picture and rebuilds it when the video starts or stops
 * showing. Renderer readiness, arriving frames and the call state all lead to refresh(), which
 * works out the result afresh from the three.
 */
#include "features/call/presentation/widgets/call_remote_video.h"

#include "features/call/domain/repositories/call_video_renderer.h"
#include "features/call/presentation/sip_phone_notifier.h"
#include "framework/state/provider_container.h"

CallRemoteVideo::CallRemoteVideo(ProviderContainer& container, OverlayBuilder overlayBuilder,
                                 QWidget* parent)
    : CallVideoBase(container, "CallRemoteVideo", parent),
      overlayBuilder_(std::move(overlayBuilder)),
      picture_(new CallVideoPicture(rendererPtr(), false, this)) {
    picture_->hide();
    connect(this, &CallVideoBase::readyChanged, this, &CallRemoteVideo::refresh);
    connect(&renderer(), &CallVideoRenderer::frameArrived, this, &CallRemoteVideo::refresh);
    container_.listen(
        sipPhoneProvider, this,
        [this](const SipPhoneState& state) {
            const bool has = state.call && state.call->hasRemoteVideo();
            if (has != hasRemoteVideo_) {
                hasRemoteVideo_ = has;
                refresh();
            }
        },
        true);
    refresh();
    // Comes last, after the connections to the ready and frame signals are in place.
    start();
}

MediaStreamPtr CallRemoteVideo::streamOf(const SipPhoneState& state) const {
    return state.call ? state.call->remoteStream : nullptr;
}

void CallRemoteVideo::refresh() {
    const bool videoShown = isReady() && hasRemoteVideo_;
    picture_->setVisible(videoShown);
    // The picture may already be visible while this is false: a ready renderer with remote video
    // but a frame width of 0 still gets the overlay for no video.
    const bool showing = videoShown && renderer().frameInfo().width > 0;
    // Runs for each arriving frame, so an unchanged result has to leave early; a missing overlay
    // lets the first build through although showing_ already starts false.
    if (overlay_ && showing == showing_) {
        return;
    }
    showing_ = showing;
    if (overlay_) {
        // The old overlay may be handling the event that changed `showing`.
        overlay_->hide();
        overlay_->deleteLater();
    }
    overlay_ = overlayBuilder_ ? overlayBuilder_(showing_) : nullptr;
    if (overlay_) {
        overlay_->setParent(this);
        overlay_->setGeometry(rect());
        overlay_->show();
        // The picture is a sibling widget, so the overlay is raised to stay above it.
        overlay_->raise();
    }
    emit showingChanged(showing_);
}

void CallRemoteVideo::resizeEvent(QResizeEvent* event) {
    CallVideoBase::resizeEvent(event);
    picture_->setGeometry(rect());
    if (overlay_) {
        overlay_->setGeometry(rect());
    }
}
