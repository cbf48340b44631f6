#pragma once

#include "model/report_event.h"
#include "model/report_id.h"

#include <QCoroTask>
#include <QList>

#include <chrono>
#include <optional>

namespace faultwick {

// The event store: stored events with their group and upload state. Every operation runs on
// the library database's worker; failures reach the caller as exceptions.
class ReportService {
public:
    virtual ~ReportService() = default;

    // Stores the event whole or not at all. True when it was stored as a suppressed repeat
    // (an upload-eligible event of its group was stored within `uploadDedupWindow`), false when
    // it is to be uploaded. Throws when nothing was stored.
    virtual QCoro::Task<bool>
    persistEvent(ReportEvent event, std::optional<std::chrono::milliseconds> uploadDedupWindow) = 0;
    virtual QCoro::Task<void> markEventSent(ReportId id) = 0;
    // Unsent, upload-eligible events, oldest event time first.
    virtual QCoro::Task<QList<ReportId>> listUnsentEventIds(int limit) = 0;
    // The stored event rebuilt, or none when no event has that id. Throws
    // StoredEventCorruptError when a stored JSON text of the event is not a JSON object.
    virtual QCoro::Task<std::optional<ReportEvent>> loadFullEvent(ReportId id) = 0;
    // Deletes events whose own time is older than `maxAge`, then all but the `maxCount`
    // newest; sent, unsent and suppressed alike, with their child rows.
    virtual QCoro::Task<void> pruneByCountAndAge(std::chrono::milliseconds maxAge,
                                                 int maxCount) = 0;
};

} // namespace faultwick
