#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <chrono>
#include <optional>

// The platform audio player as the shared player uses it. Operations fail with an
// exception whose text says what went wrong (classifyAudioError reads it).
class AudioGateway : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual QCoro::Task<void> setUrl(QString url) = 0;
    virtual QCoro::Task<void> setFilePath(QString path) = 0;
    // Starts or continues playback.
    virtual QCoro::Task<void> resume() = 0;
    virtual QCoro::Task<void> pause() = 0;
    virtual QCoro::Task<void> stop() = 0;
    // Nothing while unknown.
    virtual QCoro::Task<std::optional<std::chrono::milliseconds>> duration() = 0;
    // Releases the player; later operations fail.
    virtual void dispose() = 0;

signals:
    void positionChanged(qint64 positionMs);
    void durationChanged(qint64 durationMs);
    // True when the player enters its playing state, false when it leaves it.
    void playingChanged(bool playing);
    // Played to the end.
    void completed();
    // The player stopped on an error after its source had loaded (a load that fails throws
    // instead); `reason` reads as classifyAudioError expects.
    void failed(QString reason);
};
