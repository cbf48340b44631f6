/*
 * Stands in for the audio player and writes each request to `ops` in order, without playing
 * anything. Calls finish at once, apart from a stop that the test chose to hold, and the test
 * itself signals completion through finish().
 */
#pragma once

#include "core/audio/audio_gateway.h"

#include <QCoroSignal>
#include <QFileInfo>
#include <QStringList>

#include <stdexcept>

// An audio player that records what it is asked ("stop", "file call_ringtone.wav",
// "resume"); with `holdNextStop` the next stop waits for release(), like a slow backend.
class ScriptedAudioGateway final : public AudioGateway {
    Q_OBJECT
public:
    QCoro::Task<void> setUrl(QString url) override {
        ops << QStringLiteral("url ") + url;
        co_return;
    }
    QCoro::Task<void> setFilePath(QString path) override {
        // An empty path fails the way a missing file would. The exception surfaces where the task
        // is awaited, and nothing is recorded.
        if (path.isEmpty()) {
            throw std::runtime_error("not found");
        }
        ops << QStringLiteral("file ") + QFileInfo(path).fileName();
        co_return;
    }
    QCoro::Task<void> resume() override {
        ops << QStringLiteral("resume");
        co_return;
    }
    QCoro::Task<void> pause() override {
        ops << QStringLiteral("pause");
        co_return;
    }
    QCoro::Task<void> stop() override {
        ops << QStringLiteral("stop");
        // The flag is cleared before waiting, so one stop is held and the next passes. The stop is
        // already in `ops` by then, so a test can see it pending.
        if (std::exchange(holdNextStop, false)) {
            co_await qCoro(this, &ScriptedAudioGateway::released);
        }
    }
    QCoro::Task<std::optional<std::chrono::milliseconds>> duration() override {
        co_return std::nullopt;
    }
    void dispose() override { ops << QStringLiteral("dispose"); }

    // Wakes a stop that is already waiting. Emitted earlier, the signal would be lost and the stop
    // would keep waiting.
    void release() { emit released(); }
    void finish() { emit completed(); }

    QStringList ops;
    bool holdNextStop = false;

signals:
    void released();
};
