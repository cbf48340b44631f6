#pragma once

#include "core/audio/audio_gateway.h"
#include "core/audio/audio_recorder_gateway.h"

#include <QPointer>

#include <memory>

class QAudioInput;
class QAudioSource;
class QIODevice;
class QMediaCaptureSession;
class QMediaRecorder;
class QTimer;

// The microphone recorder over Qt Multimedia: AAC-LC in MP4 at 128 kbit/s, 44.1 kHz,
// two channels. The input level comes from a second, raw capture of the same input,
// since the recorder reports none.
class PluginAudioRecorderGateway final : public AudioRecorderGateway {
    Q_OBJECT
public:
    explicit PluginAudioRecorderGateway(QObject* parent = nullptr);
    ~PluginAudioRecorderGateway() override;

    QCoro::Task<bool> hasPermission() override;
    QCoro::Task<void> start(QString path) override;
    QCoro::Task<std::optional<QString>> stop() override;
    void startAmplitude(int intervalMs) override;
    void stopAmplitude() override;
    void dispose() override;

private:
    void readLevel();

    std::unique_ptr<QMediaCaptureSession> session_;
    QPointer<QAudioInput> input_;
    QPointer<QMediaRecorder> recorder_;
    std::unique_ptr<QAudioSource> levelSource_;
    QPointer<QIODevice> levelDevice_;
    QPointer<QTimer> levelTimer_;
    QString path_;
    bool disposed_ = false;
};

// Plays the composer's own clip through the shared player's Qt implementation.
class PluginAudioPlayerGateway final : public AudioPlayerGateway {
    Q_OBJECT
public:
    explicit PluginAudioPlayerGateway(QObject* parent = nullptr);
    ~PluginAudioPlayerGateway() override;

    QCoro::Task<void> play(QString path) override;
    QCoro::Task<void> stop() override;
    void dispose() override;

private:
    std::unique_ptr<AudioGateway> player_;
};
