#pragma once

#include "framework/async/time_source.h"

#include <QHash>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>

class QObject;

// Which visible messages stayed long enough to count as seen: a page arms each visible
// unseen incoming message and keeps only the visible ones; a message whose timer runs out
// is handed to the callback once.
class SeenDwellTracker {
public:
    static constexpr std::int64_t dwellMs = 300;

    SeenDwellTracker(TimeSource& time, std::function<void(const QString& messageId)> onDwellEnded,
                     std::int64_t dwell = dwellMs);
    ~SeenDwellTracker();
    SeenDwellTracker(const SeenDwellTracker&) = delete;
    SeenDwellTracker& operator=(const SeenDwellTracker&) = delete;

    // Starts the id's timer; an id already armed keeps its first timer.
    void arm(const QString& messageId);
    // Cancels the timers of every id not visible any more.
    void keepOnly(const QSet<QString>& visibleIds);
    void cancelAll();
    bool isArmed(const QString& messageId) const { return timers_.contains(messageId); }

private:
    TimeSource& time_;
    std::function<void(const QString&)> onDwellEnded_;
    std::int64_t dwell_;
    QHash<QString, TimeSource::TimerId> timers_;
    // Bounds the timers: none fires after the tracker is gone.
    std::unique_ptr<QObject> context_;
};
