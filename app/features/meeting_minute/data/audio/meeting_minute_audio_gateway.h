#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>

// One platform audio player for one recording segment. Operations fail with an exception
// whose text says why; the signals are the player's notifications.
class MeetingMinuteAudioGateway : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Starts playing the address; fails when the player cannot start.
    virtual QCoro::Task<void> playUrl(QString url) = 0;
    virtual QCoro::Task<void> pause() = 0;
    virtual QCoro::Task<void> resume() = 0;
    // Releases the platform player; later operations fail.
    virtual QCoro::Task<void> dispose() = 0;

signals:
    // Within the segment.
    void positionChanged(qint64 positionMs);
    // The segment's length, once known.
    void durationChanged(qint64 durationMs);
    // True when the player enters its playing state, false for any other state.
    void playingChanged(bool playing);
    // The segment played to its end.
    void completed();
    // The player stopped on an error after playUrl had started it.
    void failed(QString reason);
};
