#pragma once

#include "api/capture_marker.h"
#include "api/scope.h"
#include "client/stack_trace.h"
#include "model/report_breadcrumb.h"
#include "model/report_event.h"
#include "model/report_id.h"
#include "util/faultwick_logger.h"

#include <QCoroTask>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TimeSource;

namespace faultwick {

class ErrorReportClient;
class ErrorReportOptions;
class RecentCaptureCache;

// The one object every capture passes through. It guards each capture (master switch,
// re-entry, sampling, failure containment), builds the event of a hand-captured exception
// and hands events with the current scope to the client. All on the UI thread.
class Hub {
public:
    // Uniform draws from [0, 1) for sampling.
    using RandomSource = std::function<double()>;

    // `timeSource` must outlive the hub. Without `random`, a pseudo-random source seeded
    // once here.
    Hub(std::shared_ptr<ErrorReportClient> client, std::shared_ptr<ErrorReportOptions> options,
        const TimeSource& timeSource, RandomSource random = {});
    ~Hub();
    Hub(const Hub&) = delete;
    Hub& operator=(const Hub&) = delete;

    const std::shared_ptr<ErrorReportOptions>& options() const { return options_; }
    Scope& scope() { return scopes_.back(); }

    // A finished event. Pass the marker a capture body received to have a capture started
    // from inside that body refused. Never throws: the event's id, or none.
    QCoro::Task<std::optional<ReportId>> captureEvent(ReportEvent event, CaptureMarker marker = {});
    // An event of level error for a thrown object, with mechanism "manual".
    QCoro::Task<std::optional<ReportId>>
    captureException(std::exception_ptr error, StackTrace stackTrace, CaptureMarker marker = {});

    // Adds to the scope's ring unless the library is switched off.
    void addBreadcrumb(ReportBreadcrumb breadcrumb);
    // Calls `callback` with the current scope, even while switched off; a throwing callback
    // is logged and leaves the scope as it left it.
    void configureScope(const std::function<void(Scope&)>& callback);

    // The cache the integrations consult before capturing; set by the library's start.
    const std::shared_ptr<RecentCaptureCache>& recentCaptures() const { return recentCaptures_; }
    void setRecentCaptures(std::shared_ptr<RecentCaptureCache> cache);

private:
    // Steps 1 to 3 of the guard: whether a capture may run.
    bool admit(CaptureMarker marker) const;
    void logCaptureFailure() const;
    static ReportMechanism mechanismFromHint();

    std::shared_ptr<ErrorReportClient> client_;
    std::shared_ptr<ErrorReportOptions> options_;
    const TimeSource& timeSource_;
    RandomSource random_;
    // Nothing pushes or pops a scope; the first one is the current one.
    std::vector<Scope> scopes_;
    std::shared_ptr<RecentCaptureCache> recentCaptures_;
    FaultwickLogger logger_{QStringLiteral("hub")};
};

} // namespace faultwick
