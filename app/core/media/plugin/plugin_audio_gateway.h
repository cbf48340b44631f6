#pragma once

#include "core/audio/audio_gateway.h"

#include <QPointer>

class QAudioOutput;
class QMediaPlayer;
class QUrl;

// The audio gateway over one Qt Multimedia player. Where the system offers no audio
// decoder (a media back end without its plug-ins) no player is made, since making one
// could bring the process down: loads then fail as an unsupported format.
class PluginAudioGateway final : public AudioGateway {
    Q_OBJECT
public:
    explicit PluginAudioGateway(QObject* parent = nullptr);
    ~PluginAudioGateway() override;

    QCoro::Task<void> setUrl(QString url) override;
    QCoro::Task<void> setFilePath(QString path) override;
    QCoro::Task<void> resume() override;
    QCoro::Task<void> pause() override;
    QCoro::Task<void> stop() override;
    QCoro::Task<std::optional<std::chrono::milliseconds>> duration() override;
    void dispose() override;

private:
    QMediaPlayer& player() const;
    // Completes once the source is ready to play; fails when it cannot be played.
    QCoro::Task<void> load(QUrl source);

    bool available_ = false;
    // While a source loads, its errors are the load's to throw.
    bool loading_ = false;
    QPointer<QMediaPlayer> player_;
    QPointer<QAudioOutput> output_;
};
