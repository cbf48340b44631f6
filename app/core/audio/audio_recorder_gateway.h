#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <optional>

// The platform recorder as the composer's voice recorder uses it. Clips are AAC-LC in
// MP4, 128 kbit/s, 44.1 kHz, two channels, with no gain control, echo cancellation or
// noise suppression. Operations fail with an exception whose text says why
// (classifyRecorderStartError reads it).
class AudioRecorderGateway : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Whether the microphone may be used now.
    virtual QCoro::Task<bool> hasPermission() = 0;
    virtual QCoro::Task<void> start(QString path) = 0;
    // The recorded file, or nothing when nothing was recorded.
    virtual QCoro::Task<std::optional<QString>> stop() = 0;
    // Starts the input level feed: one amplitudeDbfs every `intervalMs` until
    // stopAmplitude; amplitudeFailed ends it.
    virtual void startAmplitude(int intervalMs) = 0;
    virtual void stopAmplitude() = 0;
    // Releases the recorder; later operations fail.
    virtual void dispose() = 0;

signals:
    // 0 is full scale, below is negative.
    void amplitudeDbfs(double level);
    void amplitudeFailed(QString error);
};

// Plays a recorded clip back before it is sent.
class AudioPlayerGateway : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual QCoro::Task<void> play(QString path) = 0;
    virtual QCoro::Task<void> stop() = 0;
    virtual void dispose() = 0;

signals:
    // Played to the end.
    void completed();
};
