#pragma once

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>

#include <QCoroTask>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

// One line of the player's own log.
struct VideoPlayerLogEntry {
    QString prefix;
    QString level;
    QString text;

    bool operator==(const VideoPlayerLogEntry&) const = default;
};

struct VideoPlayerConfig {
    bool muted = false;
    // Forward and backward demuxer cache; 0 keeps the library's default.
    std::int64_t demuxerCacheBytes = 0;
    // Frames wider than this are drawn scaled down; 0 draws them at their own size.
    int frameWidthLimit = 0;
};

// A media player on the UI thread. Signals arrive from the event loop, never from inside
// a call made on the player.
class IVideoPlayer : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Opens a local path or an address and starts playing; throws when the player refuses
    // it at once. A source that turns out broken later shows up on `logged`.
    virtual void open(const QString& source) = 0;
    virtual void setAudioEnabled(bool enabled) = 0;
    virtual void setPaused(bool paused) = 0;
    virtual bool isPlaying() const = 0;
    virtual void seek(std::chrono::milliseconds position) = 0;
    virtual std::chrono::milliseconds position() const = 0;
    // 0–100.
    virtual void setVolume(int volume) = 0;
    virtual int volume() const = 0;
    virtual void setMuted(bool muted) = 0;
    virtual bool isMuted() const = 0;
    // Absent while the length is unknown.
    virtual std::optional<std::chrono::microseconds> duration() const = 0;
    // The current frame as JPEG; empty when there is none.
    virtual QByteArray screenshotJpeg() = 0;
    // The most new frames are drawn at (the video's own size when smaller); an empty size
    // keeps the video's own.
    virtual void setRenderSize(const QSize& size) = 0;
    // Sets `target` to the last frame drawn; false when none has been drawn yet.
    virtual bool renderInto(QImage& target) = 0;
    // Stops and releases the player; may take a while with a stalled network source.
    virtual QCoro::Task<void> dispose() = 0;

signals:
    void playingChanged(bool playing);
    void logged(const VideoPlayerLogEntry& entry);
    // The first frame has been drawn, after an open.
    void firstFrameRendered();
    // A new frame is ready for renderInto.
    void frameReady();
    void positionChanged();
};

// Makes a player; null when no player can be made (the plug-in is missing).
using VideoPlayerFactory =
    std::function<std::unique_ptr<IVideoPlayer>(const VideoPlayerConfig& config)>;
