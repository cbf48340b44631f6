/*
 * Decides whether a capture is a first sighting: expired entries are dropped, the rest searched
 * for an equal key, and a new entry appended when none is found. Appending with a monotonic time
 * is what keeps the list in time order.
 */
#include "repository/recent_capture_cache.h"

#include "framework/async/time_source.h"
#include "options/error_report_options.h"

#include <algorithm>

namespace faultwick {

RecentCaptureCache::RecentCaptureCache(std::shared_ptr<const ErrorReportOptions> options,
                                       const TimeSource& timeSource)
    : options_(std::move(options)), timeSource_(timeSource) {
}

// Two null errors compare equal, so for them the first line alone decides.
RecentCaptureCache::Key RecentCaptureCache::keyOf(const StackTrace& stackTrace,
                                                  const std::exception_ptr& error) {
    const QString& text = stackTrace.text();
    const qsizetype newline = text.indexOf(QLatin1Char('\n'));
    return Key{error, newline < 0 ? text : text.left(newline)};
}

bool RecentCaptureCache::observeOrReject(const StackTrace& stackTrace,
                                         const std::exception_ptr& error) {
    const std::int64_t now = timeSource_.elapsedMs();
    // With a window of 2000 ms and now at 5000, entries from 3000 or earlier go and one from 3001
    // stays.
    const std::int64_t expiredAtOrBefore = now - options_->captureDedupWindow.count();
    // Entries are in time order, so expiry stops at the first live one.
    while (!entries_.empty() && entries_.front().firstSeenMs <= expiredAtOrBefore) {
        entries_.pop_front();
    }
    Key key = keyOf(stackTrace, error);
    const bool seen = std::any_of(entries_.cbegin(), entries_.cend(),
                                  [&key](const Entry& entry) { return entry.key == key; });
    if (seen) {
        return false;
    }
    // Reached only for a new key, so a repeat never pushes out another entry.
    if (static_cast<int>(entries_.size()) >= capacity) {
        entries_.pop_front();
    }
    entries_.push_back(Entry{std::move(key), now});
    return true;
}

} // namespace faultwick
