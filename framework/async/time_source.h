#pragma once

#include <QDateTime>
#include <QObject>

#include <cstdint>
#include <functional>

// Every timer and every "now" goes through a TimeSource so tests can run on
// virtual time. Callbacks always run on the thread that owns the TimeSource
// (the UI thread).
class TimeSource {
public:
    using TimerId = std::uint64_t;

    virtual ~TimeSource() = default;

    // Wall-clock now.
    virtual QDateTime now() const = 0;
    // Monotonic milliseconds, for measuring intervals.
    virtual std::int64_t elapsedMs() const = 0;

    // Runs `callback` once after `delayMs`; `context` bounds its lifetime: when
    // the context is destroyed first the callback never runs (a null context
    // leaves the timer unbound). Returns an id for cancel(); ids are never reused.
    virtual TimerId singleShot(std::int64_t delayMs, const QObject* context,
                               std::function<void()> callback) = 0;
    // Runs `callback` every `intervalMs` until cancelled or the context dies.
    virtual TimerId periodic(std::int64_t intervalMs, const QObject* context,
                             std::function<void()> callback) = 0;
    // Cancelling an unknown or already fired id does nothing.
    virtual void cancel(TimerId id) = 0;
    virtual bool isActive(TimerId id) const = 0;
};
