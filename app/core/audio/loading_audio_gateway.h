#pragma once

#include "core/audio/audio_gateway.h"

#include <functional>
#include <memory>

class MediaBackend;

// The audio gateway App hands the shared player: the media plug-in's player, made on
// the first operation that needs one, so nothing of the multimedia stack loads before a
// clip plays. Without the plug-in, operations fail as an unsupported format; without a
// device to play sound on, starting playback fails.
class LoadingAudioGateway final : public AudioGateway {
    Q_OBJECT
public:
    // `backend` gives the plug-in's backend or null; by default loadMediaBackend()'s.
    explicit LoadingAudioGateway(std::function<MediaBackend*()> backend = {},
                                 QObject* parent = nullptr);
    ~LoadingAudioGateway() override;

    QCoro::Task<void> setUrl(QString url) override;
    QCoro::Task<void> setFilePath(QString path) override;
    QCoro::Task<void> resume() override;
    QCoro::Task<void> pause() override;
    QCoro::Task<void> stop() override;
    QCoro::Task<std::optional<std::chrono::milliseconds>> duration() override;
    void dispose() override;

private:
    // Loads the plug-in and makes the player on first use; throws when there is none.
    AudioGateway& player();

    std::function<MediaBackend*()> backend_;
    MediaBackend* loaded_ = nullptr;
    std::unique_ptr<AudioGateway> player_;
    bool disposed_ = false;
};
