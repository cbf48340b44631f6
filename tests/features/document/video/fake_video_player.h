#pragma once

#include "features/document/data/video/video_player.h"

#include "framework/async/shared_flight.h"

#include <QStringList>

#include <memory>
#include <stdexcept>

// What the fake players of one test did, kept after they are gone.
struct FakePlayerRecord {
    QStringList opened;
    QList<VideoPlayerConfig> configs;
    int created = 0;
    int disposed = 0;
    int alive = 0;
};

// A player that does what the test tells it: opens record the source, and the test emits
// frames, playing changes and log entries itself.
class FakeVideoPlayer : public IVideoPlayer {
public:
    explicit FakeVideoPlayer(std::shared_ptr<FakePlayerRecord> record, VideoPlayerConfig config)
        : record_(std::move(record)) {
        ++record_->created;
        ++record_->alive;
        record_->configs.append(config);
    }
    ~FakeVideoPlayer() override { --record_->alive; }

    void open(const QString& source) override {
        record_->opened.append(source);
        if (refuseOpen) {
            throw std::runtime_error("cannot open");
        }
    }
    void setAudioEnabled(bool enabled) override { audio = enabled; }
    void setPaused(bool value) override { paused = value; }
    bool isPlaying() const override { return !paused; }
    void seek(std::chrono::milliseconds position) override { position_ = position; }
    std::chrono::milliseconds position() const override { return position_; }
    void setVolume(int value) override { volume_ = value; }
    int volume() const override { return volume_; }
    void setMuted(bool value) override { muted_ = value; }
    bool isMuted() const override { return muted_; }
    std::optional<std::chrono::microseconds> duration() const override { return length; }
    QByteArray screenshotJpeg() override { return jpeg; }
    void setRenderSize(const QSize&) override {}
    bool renderInto(QImage&) override { return false; }
    QCoro::Task<void> dispose() override {
        ++record_->disposed;
        if (hangOnDispose) {
            // Never finished: the flight is dropped with the player's caller.
            auto never = std::make_shared<SharedFlight<bool>>();
            hung_ = never;
            co_await SharedFlight<bool>::wait(never);
        }
    }

    bool refuseOpen = false;
    bool hangOnDispose = false;
    bool audio = true;
    bool paused = false;
    QByteArray jpeg;
    std::optional<std::chrono::microseconds> length;

private:
    std::shared_ptr<FakePlayerRecord> record_;
    std::shared_ptr<SharedFlight<bool>> hung_;
    std::chrono::milliseconds position_{0};
    int volume_ = 100;
    bool muted_ = false;
};
