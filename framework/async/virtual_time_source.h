#pragma once

#include "async_export.h"
#include "time_source.h"

#include <QPointer>

#include <map>
#include <memory>
#include <optional>
#include <unordered_map>

// TimeSource for tests: time stands still until advance() moves it.
//
// advance(ms) fires every timer that falls due within the step, one at a time
// in order of due time (ties in order of creation), with now() equal to the
// timer's due time while its callback runs. Timers armed by a callback fire in
// the same advance when they fall due within it. A periodic timer re-arms from
// its due time, so it never drifts and fires once per due point. A timer whose
// context was destroyed never fires and no longer counts as pending.
class ASYNC_EXPORT VirtualTimeSource final : public TimeSource {
public:
    // Starts at `start` (converted to UTC) with elapsedMs() == 0.
    explicit VirtualTimeSource(const QDateTime& start = defaultStart());
    ~VirtualTimeSource() override;
    VirtualTimeSource(const VirtualTimeSource&) = delete;
    VirtualTimeSource& operator=(const VirtualTimeSource&) = delete;

    // 2024-01-01T00:00:00Z.
    static QDateTime defaultStart();

    QDateTime now() const override;
    std::int64_t elapsedMs() const override;
    TimerId singleShot(std::int64_t delayMs, const QObject* context,
                       std::function<void()> callback) override;
    // An interval below 1 ms is taken as 1 ms (virtual time would never move).
    TimerId periodic(std::int64_t intervalMs, const QObject* context,
                     std::function<void()> callback) override;
    void cancel(TimerId id) override;
    bool isActive(TimerId id) const override;

    // Moves time forward by `ms` (>= 0), firing what falls due on the way.
    // advance(0) fires the timers due now (e.g. zero-delay ones).
    void advance(std::int64_t ms);
    // Advances to the next pending timer and fires everything due then.
    // Returns false (and leaves time alone) when nothing is pending.
    bool advanceToNextTimer();
    // Resets the wall clock; elapsedMs() and the timers are not affected.
    void setNow(const QDateTime& now);

    // Timers still armed whose context (if any) is alive.
    int pendingTimers() const;
    // Milliseconds until the next pending timer falls due.
    std::optional<std::int64_t> nextDueInMs() const;

private:
    struct Timer {
        std::int64_t intervalMs = 0; // 0 for single-shot timers
        bool bound = false;
        QPointer<QObject> context;
        std::shared_ptr<std::function<void()>> callback;
    };
    // Ordered by (due time, id); ids grow with creation, so ties keep creation order.
    using Key = std::pair<std::int64_t, TimerId>;

    TimerId add(std::int64_t delayMs, std::int64_t intervalMs, const QObject* context,
                std::function<void()> callback);
    void dropDeadTimers() const;
    void fireDueUntil(std::int64_t target);

    QDateTime wallBase_;
    std::int64_t elapsed_ = 0;
    TimerId nextId_ = 1;
    mutable std::map<Key, Timer> timers_;
    mutable std::unordered_map<TimerId, std::int64_t> dueById_;
};
