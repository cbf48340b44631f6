#pragma once

#include "framework/state/lifetime_guard.h"

#include <QCoroTask>

#include <memory>

class MessageLocalDataSource;
class SharedPrefUtils;
class TimeSource;

// The schedule of the message store's sweeps: everything once at start-up, and the
// age sweep again on resume when the last one started a day or more ago
// ("message_age_sweep_at", milliseconds since the epoch). Logs under
// "MessageStoreExpiry"; never throws.
class MessageStoreExpiry {
public:
    static constexpr const char* logName = "MessageStoreExpiry";
    static constexpr const char* ageSweepKey = "message_age_sweep_at";
    static constexpr qint64 resumeSweepAfterMs = 24LL * 60 * 60 * 1000;

    // `prefs` null means the process-wide store; `time` null the real clock.
    explicit MessageStoreExpiry(std::shared_ptr<MessageLocalDataSource> messages,
                                std::shared_ptr<SharedPrefUtils> prefs = nullptr,
                                TimeSource* time = nullptr);

    // Idle sweep, age sweep, then the outbox's expired uploads.
    QCoro::Task<void> runBootSweep();
    // Stamps the start, then sweeps aged rows.
    QCoro::Task<void> runAgeSweep();
    // The age sweep when the stamp is missing, unreadable or 24 hours old.
    QCoro::Task<void> sweepAgedIfDue();

private:
    SharedPrefUtils& prefs() const;

    std::shared_ptr<MessageLocalDataSource> messages_;
    std::shared_ptr<SharedPrefUtils> prefs_;
    TimeSource& time_;
    // Ends first: a sweep resumed after the schedule is gone touches nothing of it.
    LifetimeGuard lifetime_;
};
