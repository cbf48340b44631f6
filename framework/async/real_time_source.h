#pragma once

#include "async_export.h"
#include "time_source.h"

#include <memory>
#include <unordered_map>

class QTimer;

// TimeSource on the system clock and Qt's precise timers. Create and use it on
// the UI thread; its timers die with it.
class ASYNC_EXPORT RealTimeSource final : public TimeSource {
public:
    RealTimeSource();
    ~RealTimeSource() override;
    RealTimeSource(const RealTimeSource&) = delete;
    RealTimeSource& operator=(const RealTimeSource&) = delete;

    // The process-wide instance used where no TimeSource is injected. It is
    // created on first use (on the UI thread) and never destroyed.
    static RealTimeSource& instance();

    QDateTime now() const override;
    std::int64_t elapsedMs() const override;
    TimerId singleShot(std::int64_t delayMs, const QObject* context,
                       std::function<void()> callback) override;
    TimerId periodic(std::int64_t intervalMs, const QObject* context,
                     std::function<void()> callback) override;
    void cancel(TimerId id) override;
    bool isActive(TimerId id) const override;

private:
    TimerId start(std::int64_t intervalMs, bool singleShot, const QObject* context,
                  std::function<void()> callback);

    std::unique_ptr<QObject> root_;
    std::unordered_map<TimerId, QTimer*> timers_;
    TimerId nextId_ = 1;
};
