#pragma once

#include "features/call/presentation/widgets/call_video_base.h"

#include <functional>

class CallVideoPicture;

// The other party's video with the owner's overlay above it. `showing` (passed to the overlay
// builder) is true once the renderer is ready, the call has remote video and a frame of
// positive width has arrived; the overlay is rebuilt only when it changes.
class CallRemoteVideo : public CallVideoBase {
    Q_OBJECT
public:
    using OverlayBuilder = std::function<QWidget*(bool showing)>;

    CallRemoteVideo(ProviderContainer& container, OverlayBuilder overlayBuilder,
                    QWidget* parent = nullptr);

    bool isShowing() const { return showing_; }
    bool hasRemoteVideo() const { return hasRemoteVideo_; }
    CallVideoPicture* picture() const { return picture_; }
    QWidget* overlay() const { return overlay_; }

signals:
    void showingChanged(bool showing);

protected:
    MediaStreamPtr streamOf(const SipPhoneState& state) const override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();

    OverlayBuilder overlayBuilder_;
    CallVideoPicture* picture_;
    QWidget* overlay_ = nullptr;
    bool hasRemoteVideo_ = false;
    bool showing_ = false;
};
