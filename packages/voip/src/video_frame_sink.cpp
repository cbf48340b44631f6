#include "video_frame_sink.h"

#include <QMetaObject>

void VideoFrameMailbox::put(VideoFrame frame) {
    std::lock_guard lock(mutex_);
    pending_ = std::move(frame);
    postLocked();
}

void VideoFrameMailbox::attach(VideoFrameSink* sink) {
    std::lock_guard lock(mutex_);
    sink_ = sink;
    posted_ = false;
    postLocked();
}

void VideoFrameMailbox::postLocked() {
    if (posted_ || !sink_ || !pending_)
        return;
    posted_ = true;
    // Bound to the sink: Qt drops the call when the sink is gone first. The sink detaches
    // under this lock before it goes, so `sink_` is alive here.
    QMetaObject::invokeMethod(
        sink_, [this] { deliver(); }, Qt::QueuedConnection);
}

void VideoFrameMailbox::deliver() {
    std::optional<VideoFrame> frame;
    VideoFrameSink* sink = nullptr;
    {
        std::lock_guard lock(mutex_);
        posted_ = false;
        frame.swap(pending_);
        sink = sink_;
    }
    if (sink && frame)
        sink->show(std::move(*frame));
}

VideoFrameSink::VideoFrameSink(std::shared_ptr<VideoFrameMailbox> mailbox)
    : mailbox_(mailbox ? std::move(mailbox) : std::make_shared<VideoFrameMailbox>()) {
    mailbox_->attach(this);
}

VideoFrameSink::~VideoFrameSink() {
    mailbox_->attach(nullptr);
}

void VideoFrameSink::show(VideoFrame frame) {
    frame_ = std::move(frame);
    ++count_;
    emit frameChanged();
}
