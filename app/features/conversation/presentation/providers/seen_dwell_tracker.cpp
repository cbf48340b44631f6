/*
 * Keeps one single-shot timer per message id in timers_; an entry exists exactly while its timer
 * is pending, which is what isArmed() and the duplicate check in arm() rely on.
 */
#include "features/conversation/presentation/providers/seen_dwell_tracker.h"

#include <QObject>

SeenDwellTracker::SeenDwellTracker(TimeSource& time,
                                   std::function<void(const QString&)> onDwellEnded,
                                   std::int64_t dwell)
    : time_(time), onDwellEnded_(std::move(onDwellEnded)), dwell_(dwell),
      context_(std::make_unique<QObject>()) {
}

SeenDwellTracker::~SeenDwellTracker() {
    cancelAll();
}

void SeenDwellTracker::arm(const QString& messageId) {
    if (timers_.contains(messageId)) {
        return;
    }
    timers_.insert(messageId, time_.singleShot(dwell_, context_.get(), [this, messageId] {
        // The entry goes first, so the callback already sees the id as unarmed and may arm it
        // again.
        timers_.remove(messageId);
        onDwellEnded_(messageId);
    }));
}

void SeenDwellTracker::keepOnly(const QSet<QString>& visibleIds) {
    for (auto it = timers_.begin(); it != timers_.end();) {
        if (visibleIds.contains(it.key())) {
            ++it;
            continue;
        }
        time_.cancel(it.value());
        // erase() returns the next entry, so the loop advances only once per step.
        it = timers_.erase(it);
    }
}

void SeenDwellTracker::cancelAll() {
    for (const TimeSource::TimerId id : std::as_const(timers_)) {
        time_.cancel(id);
    }
    timers_.clear();
}
