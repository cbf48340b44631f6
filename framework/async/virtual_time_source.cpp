#include "virtual_time_source.h"

#include <QTimeZone>

#include <algorithm>

VirtualTimeSource::VirtualTimeSource(const QDateTime& start) : wallBase_(start.toUTC()) {
}

VirtualTimeSource::~VirtualTimeSource() = default;

QDateTime VirtualTimeSource::defaultStart() {
    return QDateTime(QDate(2024, 1, 1), QTime(0, 0), QTimeZone::utc());
}

QDateTime VirtualTimeSource::now() const {
    return wallBase_.addMSecs(elapsed_);
}

std::int64_t VirtualTimeSource::elapsedMs() const {
    return elapsed_;
}

TimeSource::TimerId VirtualTimeSource::singleShot(std::int64_t delayMs, const QObject* context,
                                                  std::function<void()> callback) {
    return add(std::max<std::int64_t>(delayMs, 0), 0, context, std::move(callback));
}

TimeSource::TimerId VirtualTimeSource::periodic(std::int64_t intervalMs, const QObject* context,
                                                std::function<void()> callback) {
    const std::int64_t interval = std::max<std::int64_t>(intervalMs, 1);
    return add(interval, interval, context, std::move(callback));
}

TimeSource::TimerId VirtualTimeSource::add(std::int64_t delayMs, std::int64_t intervalMs,
                                           const QObject* context, std::function<void()> callback) {
    const TimerId id = nextId_++;
    const std::int64_t due = elapsed_ + delayMs;
    Timer timer;
    timer.intervalMs = intervalMs;
    timer.bound = context != nullptr;
    timer.context = const_cast<QObject*>(context);
    timer.callback = std::make_shared<std::function<void()>>(std::move(callback));
    timers_.emplace(Key{due, id}, std::move(timer));
    dueById_.emplace(id, due);
    return id;
}

void VirtualTimeSource::cancel(TimerId id) {
    const auto it = dueById_.find(id);
    if (it == dueById_.end()) {
        return;
    }
    timers_.erase(Key{it->second, id});
    dueById_.erase(it);
}

bool VirtualTimeSource::isActive(TimerId id) const {
    dropDeadTimers();
    return dueById_.contains(id);
}

void VirtualTimeSource::dropDeadTimers() const {
    for (auto it = timers_.begin(); it != timers_.end();) {
        if (it->second.bound && it->second.context.isNull()) {
            dueById_.erase(it->first.second);
            it = timers_.erase(it);
        } else {
            ++it;
        }
    }
}

void VirtualTimeSource::advance(std::int64_t ms) {
    fireDueUntil(elapsed_ + std::max<std::int64_t>(ms, 0));
}

bool VirtualTimeSource::advanceToNextTimer() {
    const auto next = nextDueInMs();
    if (!next) {
        return false;
    }
    advance(*next);
    return true;
}

void VirtualTimeSource::fireDueUntil(std::int64_t target) {
    for (;;) {
        auto it = timers_.begin();
        if (it == timers_.end() || it->first.first > target) {
            break;
        }
        const auto [due, id] = it->first;
        Timer& timer = it->second;
        if (timer.bound && timer.context.isNull()) {
            dueById_.erase(id);
            timers_.erase(it);
            continue;
        }
        // A callback that runs a nested advance may already have moved past `due`.
        elapsed_ = std::max(elapsed_, due);
        // Keep the callback alive even if it cancels its own timer.
        const auto callback = timer.callback;
        if (timer.intervalMs > 0) {
            // Re-arm from the due point before running, so the callback may cancel it.
            Timer rearmed = std::move(timer);
            timers_.erase(it);
            const std::int64_t nextDue = due + rearmed.intervalMs;
            timers_.emplace(Key{nextDue, id}, std::move(rearmed));
            dueById_[id] = nextDue;
        } else {
            dueById_.erase(id);
            timers_.erase(it);
        }
        (*callback)();
    }
    elapsed_ = std::max(elapsed_, target);
}

void VirtualTimeSource::setNow(const QDateTime& now) {
    wallBase_ = now.toUTC().addMSecs(-elapsed_);
}

int VirtualTimeSource::pendingTimers() const {
    dropDeadTimers();
    return static_cast<int>(timers_.size());
}

std::optional<std::int64_t> VirtualTimeSource::nextDueInMs() const {
    dropDeadTimers();
    if (timers_.empty()) {
        return std::nullopt;
    }
    return std::max<std::int64_t>(timers_.begin()->first.first - elapsed_, 0);
}
