#pragma once

#include "transport/report_transport.h"
#include "util/faultwick_logger.h"

#include <memory>

namespace faultwick {

class HttpReportSender;
class ReportRepository;

// Stores every event through the event store and posts the upload-eligible ones to the
// collector at once; what was not accepted stays unsent for a later drainPending(), which
// posts the oldest 200 one after the other. Without a sender events are only stored. Logs to
// "faultwick.transport". UI thread only.
//
// Posts and drains keep the repository and the sender alive until they finish, so the
// transport itself may go at any time.
class DriftReportTransport final : public ReportTransport {
public:
    // `sender` may be null (no collector configured).
    DriftReportTransport(std::shared_ptr<ReportRepository> repository,
                         std::shared_ptr<HttpReportSender> sender);
    ~DriftReportTransport() override;

    // Stores the event, then starts its post unless it was suppressed or there is no sender,
    // and answers without waiting for the post. None when storing failed.
    QCoro::Task<std::optional<ReportId>>
    sendEvent(ReportEvent event,
              std::optional<std::chrono::milliseconds> uploadDedupWindow) override;

    // Posts the unsent, upload-eligible events, oldest first, each after the previous one has
    // finished; a rejected post does not stop it. Never throws: failures are logged.
    QCoro::Task<void> drainPending();

    bool hasSender() const;
    // Live posts started by sendEvent that have not finished yet.
    int postsInFlight() const;

private:
    struct Shared;

    static QCoro::Task<void> postAndMark(std::shared_ptr<Shared> shared, ReportEvent event);
    static QCoro::Task<void> livePost(std::shared_ptr<Shared> shared, ReportEvent event);

    std::shared_ptr<Shared> shared_;
};

} // namespace faultwick
