#pragma once

#include "api/capture_marker.h"
#include "model/report_event.h"
#include "model/report_id.h"

#include <QCoroTask>

#include <optional>

namespace faultwick {

class Scope;

// Completes an event that passed the hub's guard and hands it on.
class ErrorReportClient {
public:
    virtual ~ErrorReportClient() = default;

    // Reads `scope` before its first suspension only. `marker` is the capturing marker of the
    // capture this runs in. Never throws: the event's id, or none.
    virtual QCoro::Task<std::optional<ReportId>> captureEvent(ReportEvent event, const Scope& scope,
                                                              CaptureMarker marker) = 0;
};

} // namespace faultwick
