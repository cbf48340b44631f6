#pragma once

#include "model/report_event.h"
#include "model/report_id.h"

#include <QCoroTask>
#include <QList>

#include <chrono>
#include <memory>
#include <optional>

namespace faultwick {

class ReportService;

// The event store's entry for the transport and the retention run: forwards to the service,
// with the fixed listing limit of one drain.
class ReportRepository {
public:
    static constexpr int unsentListingLimit = 200;

    explicit ReportRepository(std::shared_ptr<ReportService> service);

    const std::shared_ptr<ReportService>& service() const { return service_; }

    // True when stored as a suppressed repeat of its group; throws when nothing was stored.
    QCoro::Task<bool> save(ReportEvent event,
                           std::optional<std::chrono::milliseconds> uploadDedupWindow);
    QCoro::Task<void> markEventSent(ReportId id);
    // At most 200 unsent, upload-eligible events, oldest event time first.
    QCoro::Task<QList<ReportId>> listUnsentEventIds();
    QCoro::Task<std::optional<ReportEvent>> loadFullEvent(ReportId id);
    QCoro::Task<void> pruneByCountAndAge(std::chrono::milliseconds maxAge, int maxCount);

private:
    std::shared_ptr<ReportService> service_;
};

} // namespace faultwick
