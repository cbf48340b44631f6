#pragma once

#include "client/stack_trace.h"

#include <QString>

#include <cstdint>
#include <exception>
#include <list>
#include <memory>

class TimeSource;

namespace faultwick {

class ErrorReportOptions;

// Remembers the automatic captures of the last `captureDedupWindow` (2 s by default), so an
// error that reaches several handlers, or one handler in a burst, is captured once. At most
// 32 entries; the oldest goes first. UI thread only.
class RecentCaptureCache {
public:
    static constexpr int capacity = 32;

    // `timeSource` must outlive the cache; its monotonic clock measures the window, so a
    // change of the wall clock neither keeps nor drops entries.
    RecentCaptureCache(std::shared_ptr<const ErrorReportOptions> options,
                       const TimeSource& timeSource);

    // True when the pair (this very error object, the first line of `stackTrace`) was not seen
    // within the window: the capture is recorded and may go on. False for a repeat; a repeat
    // does not extend the window of the first sighting. Errors are told apart by object
    // identity, not by value: two throws of equal exceptions are two captures.
    bool observeOrReject(const StackTrace& stackTrace, const std::exception_ptr& error);

    int size() const { return static_cast<int>(entries_.size()); }

private:
    struct Key {
        // Held so the object, and with it its identity, stays alive while the entry does.
        std::exception_ptr error;
        QString firstLine;

        bool operator==(const Key& other) const {
            return error == other.error && firstLine == other.firstLine;
        }
    };
    struct Entry {
        Key key;
        std::int64_t firstSeenMs = 0;
    };

    static Key keyOf(const StackTrace& stackTrace, const std::exception_ptr& error);

    std::shared_ptr<const ErrorReportOptions> options_;
    const TimeSource& timeSource_;
    // Oldest first; a linear search is cheap at this size and compares identities exactly.
    std::list<Entry> entries_;
};

} // namespace faultwick
