#include "features/call/presentation/widgets/call_local_video.h"

#include "features/call/presentation/sip_phone_state.h"

#include <QVBoxLayout>

CallLocalVideo::CallLocalVideo(ProviderContainer& container, QWidget* parent)
    : CallVideoBase(container, "CallLocalVideo", parent),
      picture_(new CallVideoPicture(rendererPtr(), true)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(picture_);
    picture_->hide();
    connect(this, &CallVideoBase::readyChanged, picture_, &QWidget::setVisible);
    start();
}

QSize CallLocalVideo::sizeHint() const {
    return isReady() ? QWidget::sizeHint() : QSize(0, 0);
}

MediaStreamPtr CallLocalVideo::streamOf(const SipPhoneState& state) const {
    return state.call ? state.call->localStream : nullptr;
}
