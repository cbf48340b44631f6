/*
 * Simulates an audio player for tests on a virtual clock. Loads suspend until the test advances
 * the time and then finish or throw, while the other operations complete at once. Each call is
 * noted in order, and events reach listeners only when the test emits them.
 */
#pragma once

#include "core/audio/audio_gateway.h"

#include "framework/async/coro.h"
#include "framework/async/virtual_time_source.h"

#include <QStringList>

#include <stdexcept>

// A player whose loads take `loadMs` of virtual time and may fail with a given text; it
// notes every call and lets the test emit the player's events.
class FakeAudioGateway final : public AudioGateway {
    Q_OBJECT
public:
    explicit FakeAudioGateway(VirtualTimeSource& time) : time_(time) {}

    QCoro::Task<void> setUrl(QString url) override {
        calls.append("setUrl " + url);
        QCoro::Task<void> loading = load();
        co_await loading;
    }
    QCoro::Task<void> setFilePath(QString path) override {
        calls.append("setFilePath " + path);
        QCoro::Task<void> loading = load();
        co_await loading;
    }
    QCoro::Task<void> resume() override {
        calls.append("resume");
        co_return;
    }
    QCoro::Task<void> pause() override {
        calls.append("pause");
        co_return;
    }
    // Only noted: a load still waiting is not cancelled and finishes later, so ignoring it is up
    // to the caller.
    QCoro::Task<void> stop() override {
        calls.append("stop");
        co_return;
    }
    QCoro::Task<std::optional<std::chrono::milliseconds>> duration() override {
        calls.append("duration");
        const std::optional<std::chrono::milliseconds> known = length;
        co_return known;
    }
    // The emit helpers keep working afterwards, which lets tests send late events.
    void dispose() override {
        calls.append("dispose");
        disposed = true;
    }

    void playedTo(qint64 ms) { emit positionChanged(ms); }
    void learnedLength(qint64 ms) { emit durationChanged(ms); }
    void playedToTheEnd() { emit completed(); }
    void stoppedOnError(const QString& reason) { emit failed(reason); }

    std::int64_t loadMs = 100;
    // Empty means that loads succeed.
    QString loadFailure;
    std::optional<std::chrono::milliseconds> length;
    QStringList calls;
    bool disposed = false;

private:
    QCoro::Task<void> load() {
        // Copied before the wait, so changing loadFailure affects only loads started later.
        const QString failure = loadFailure;
        QCoro::Task<void> waiting = delay(time_, loadMs);
        co_await waiting;
        if (!failure.isEmpty()) {
            // Passes through the co_await in setUrl or setFilePath to whoever awaits the load.
            throw std::runtime_error(failure.toStdString());
        }
    }

    // Not owned; the clock must outlive this object.
    VirtualTimeSource& time_;
};
