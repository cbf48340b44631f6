#pragma once

#include "client/error_report_client.h"
#include "util/faultwick_logger.h"

#include <memory>

namespace faultwick {

class ErrorReportOptions;
class ReportTransport;

// Merges the scope into an event, applies the options' defaults, marks in-app frames, drops
// ignored errors and hands the event to the transport with the upload de-duplication window.
class ErrorReportClientImpl final : public ErrorReportClient {
public:
    ErrorReportClientImpl(std::shared_ptr<const ErrorReportOptions> options,
                          std::shared_ptr<ReportTransport> transport);

    QCoro::Task<std::optional<ReportId>> captureEvent(ReportEvent event, const Scope& scope,
                                                      CaptureMarker marker) override;

private:
    // The event as it goes to the transport: scope merged, defaults applied, frames marked.
    ReportEvent prepare(const ReportEvent& event, const Scope& scope) const;
    ReportEvent mergeScope(const ReportEvent& event, const Scope& scope) const;
    static ReportContexts mergeContexts(const ReportContexts& eventContexts,
                                        const ReportContexts& scopeContexts);
    ReportEvent applyDefaults(const ReportEvent& event) const;
    ReportEvent markInAppFrames(const ReportEvent& event) const;
    bool frameInApp(const ReportStackFrame& frame) const;
    bool shouldIgnore(const ReportEvent& event) const;

    std::shared_ptr<const ErrorReportOptions> options_;
    std::shared_ptr<ReportTransport> transport_;
    FaultwickLogger logger_{QStringLiteral("client")};
};

} // namespace faultwick
