#pragma once

#include "model/report_event.h"
#include "model/report_id.h"

#include <QCoroTask>

#include <chrono>
#include <optional>

namespace faultwick {

// Where the client hands a prepared event.
class ReportTransport {
public:
    virtual ~ReportTransport() = default;

    // Stores the event and, unless it repeats an event of its group within
    // `uploadDedupWindow`, posts it. The event's id, or none when storing failed; a failed
    // post after storing still gives the id.
    virtual QCoro::Task<std::optional<ReportId>>
    sendEvent(ReportEvent event, std::optional<std::chrono::milliseconds> uploadDedupWindow) = 0;
};

} // namespace faultwick
