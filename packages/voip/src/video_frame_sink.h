#pragma once

#include <QByteArray>
#include <QObject>
#include <QSize>

#include <memory>
#include <mutex>
#include <optional>

// One decoded picture: RGBx rows (4 bytes a pixel, `stride` bytes a row), turned by
// `rotation` degrees clockwise for showing.
struct VideoFrame {
    QByteArray pixels;
    QSize size;
    int stride = 0;
    int rotation = 0;
};

class VideoFrameSink;

// Where streaming threads leave frames for a sink on the UI thread. Holds one pending frame
// at most: a newer one replaces it, so a slow UI skips frames instead of queueing them.
class VideoFrameMailbox {
public:
    // Any thread.
    void put(VideoFrame frame);
    // UI thread: the sink that gets the frames (none to stop); a frame already waiting is
    // delivered to it.
    void attach(VideoFrameSink* sink);

private:
    void postLocked();
    void deliver();

    std::mutex mutex_;
    std::optional<VideoFrame> pending_;
    bool posted_ = false;
    VideoFrameSink* sink_ = nullptr;
};

// The last frame of a video track, on the UI thread.
class VideoFrameSink : public QObject {
    Q_OBJECT
public:
    // A mailbox of its own unless one is given (streaming threads may fill it before the sink
    // exists).
    explicit VideoFrameSink(std::shared_ptr<VideoFrameMailbox> mailbox = {});
    ~VideoFrameSink() override;

    const std::shared_ptr<VideoFrameMailbox>& mailbox() const { return mailbox_; }
    const VideoFrame& frame() const { return frame_; }
    QSize size() const { return frame_.size; }
    int rotation() const { return frame_.rotation; }
    // Frames shown so far (skipped ones not counted).
    quint64 frameCount() const { return count_; }

signals:
    void frameChanged();

private:
    friend class VideoFrameMailbox;
    void show(VideoFrame frame);

    std::shared_ptr<VideoFrameMailbox> mailbox_;
    VideoFrame frame_;
    quint64 count_ = 0;
};
