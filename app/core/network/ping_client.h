#pragma once

#include "framework/async/time_source.h"

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

// Decides whether the backend is reachable by probing its health check: every 45 s while
// it answers, every 10 s after a failure; the state turns false on the second failure in
// a row (or on the first failure of a probe asked for by a failed request) and true on
// the first success. Any answer counts as reachable, whatever its status.
class PingClient : public QObject {
    Q_OBJECT
public:
    static constexpr std::int64_t healthyIntervalMs = 45000;
    static constexpr std::int64_t failingIntervalMs = 10000;
    static constexpr std::int64_t probeTimeoutMs = 3000;

    // `publish` writes the shared state, `current` reads it.
    PingClient(TimeSource& time, QString livenessUrl, std::function<void(bool)> publish,
               std::function<std::optional<bool>()> current);
    ~PingClient() override;

    // Stops any earlier run, then probes at once and keeps the rhythm.
    void startMonitor();
    // Stops probing; the shared state keeps its last value.
    void stop();
    // Probes at once, out of rhythm, after a request failed like a lost connection.
    void probeNow();

    bool isRunning() const { return running_; }
    bool isProbing() const { return probing_; }
    int failures() const { return failures_; }
    // Probes sent so far.
    int probeCount() const { return probeCount_; }

signals:
    void probeFinished(bool reachable);

private:
    void runTick();
    QCoro::Task<void> tick();
    QCoro::Task<void> probe();
    QCoro::Task<bool> isServerReachable();

    TimeSource& time_;
    QString livenessUrl_;
    std::function<void(bool)> publish_;
    std::function<std::optional<bool>()> current_;
    TimeSource::TimerId timer_ = 0;
    int failures_ = 0;
    int probeCount_ = 0;
    bool running_ = false;
    bool probing_ = false;
};
