#pragma once

#include "core/audio/audio_recorder_gateway.h"

#include <functional>
#include <memory>

class MediaBackend;

// The recorder App hands the composer: the media plug-in's recorder, made on the first
// operation that needs one, so opening a composer maps nothing of the multimedia stack.
// Without the plug-in, operations fail as not supported.
class LoadingAudioRecorderGateway final : public AudioRecorderGateway {
    Q_OBJECT
public:
    // `backend` gives the plug-in's backend or null; by default loadMediaBackend()'s.
    explicit LoadingAudioRecorderGateway(std::function<MediaBackend*()> backend = {},
                                         QObject* parent = nullptr);
    ~LoadingAudioRecorderGateway() override;

    QCoro::Task<bool> hasPermission() override;
    QCoro::Task<void> start(QString path) override;
    QCoro::Task<std::optional<QString>> stop() override;
    void startAmplitude(int intervalMs) override;
    void stopAmplitude() override;
    void dispose() override;

private:
    AudioRecorderGateway& recorder();

    std::function<MediaBackend*()> backend_;
    std::unique_ptr<AudioRecorderGateway> recorder_;
    bool disposed_ = false;
};

// The composer's clip player over the media plug-in, made on first play.
class LoadingAudioPlayerGateway final : public AudioPlayerGateway {
    Q_OBJECT
public:
    explicit LoadingAudioPlayerGateway(std::function<MediaBackend*()> backend = {},
                                       QObject* parent = nullptr);
    ~LoadingAudioPlayerGateway() override;

    QCoro::Task<void> play(QString path) override;
    QCoro::Task<void> stop() override;
    void dispose() override;

private:
    AudioPlayerGateway& player();

    std::function<MediaBackend*()> backend_;
    std::unique_ptr<AudioPlayerGateway> player_;
    bool disposed_ = false;
};
