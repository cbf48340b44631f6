#pragma once

#include "features/call/presentation/widgets/call_video_base.h"

class CallVideoPicture;

// The user's own camera, mirrored; an empty box until its renderer is ready.
class CallLocalVideo : public CallVideoBase {
    Q_OBJECT
public:
    explicit CallLocalVideo(ProviderContainer& container, QWidget* parent = nullptr);

    CallVideoPicture* picture() const { return picture_; }

    QSize sizeHint() const override;

protected:
    MediaStreamPtr streamOf(const SipPhoneState& state) const override;

private:
    CallVideoPicture* picture_;
};
