#include "real_time_source.h"

#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <limits>

RealTimeSource::RealTimeSource() : root_(std::make_unique<QObject>()) {
}

RealTimeSource::~RealTimeSource() = default;

RealTimeSource& RealTimeSource::instance() {
    // Leaked on purpose: timers may still be armed during static destruction,
    // after the application object is gone.
    static RealTimeSource* source = new RealTimeSource;
    return *source;
}

QDateTime RealTimeSource::now() const {
    return QDateTime::currentDateTimeUtc();
}

std::int64_t RealTimeSource::elapsedMs() const {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

TimeSource::TimerId RealTimeSource::singleShot(std::int64_t delayMs, const QObject* context,
                                               std::function<void()> callback) {
    return start(delayMs, true, context, std::move(callback));
}

TimeSource::TimerId RealTimeSource::periodic(std::int64_t intervalMs, const QObject* context,
                                             std::function<void()> callback) {
    return start(intervalMs, false, context, std::move(callback));
}

TimeSource::TimerId RealTimeSource::start(std::int64_t intervalMs, bool singleShot,
                                          const QObject* context, std::function<void()> callback) {
    const TimerId id = nextId_++;
    auto* timer = new QTimer(root_.get());
    timer->setTimerType(Qt::PreciseTimer);
    timer->setSingleShot(singleShot);
    const std::int64_t clamped =
        std::clamp<std::int64_t>(intervalMs, 0, std::numeric_limits<int>::max());
    timer->setInterval(std::chrono::milliseconds(clamped));
    // Checked again when it fires: an owner that cuts every connection of the context
    // before deleting it also cuts the cancellation below.
    QPointer<const QObject> guard(context);
    QObject::connect(
        timer, &QTimer::timeout, timer,
        [this, id, singleShot, bound = context != nullptr, guard, callback = std::move(callback)] {
            if (bound && !guard) {
                cancel(id);
                return;
            }
            if (singleShot) {
                cancel(id);
            }
            callback();
        });
    if (context) {
        // The timer is the receiver, so the connection goes when the timer does.
        QObject::connect(context, &QObject::destroyed, timer, [this, id] { cancel(id); });
    }
    timers_.emplace(id, timer);
    timer->start();
    return id;
}

void RealTimeSource::cancel(TimerId id) {
    const auto it = timers_.find(id);
    if (it == timers_.end()) {
        return;
    }
    QTimer* timer = it->second;
    timers_.erase(it);
    timer->stop();
    // The timer may be the one whose timeout is running right now.
    timer->deleteLater();
}

bool RealTimeSource::isActive(TimerId id) const {
    return timers_.contains(id);
}
