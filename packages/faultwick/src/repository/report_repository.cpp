#include "repository/report_repository.h"

#include "service/report_service.h"

namespace faultwick {

ReportRepository::ReportRepository(std::shared_ptr<ReportService> service)
    : service_(std::move(service)) {
}

// Each forwarder is a coroutine of its own so the service stays alive (through the copy of
// service_) while the operation runs, even when the repository goes first.
QCoro::Task<bool> ReportRepository::save(ReportEvent event,
                                         std::optional<std::chrono::milliseconds> window) {
    const std::shared_ptr<ReportService> service = service_;
    co_return co_await service->persistEvent(std::move(event), window);
}

QCoro::Task<void> ReportRepository::markEventSent(ReportId id) {
    const std::shared_ptr<ReportService> service = service_;
    co_await service->markEventSent(std::move(id));
}

QCoro::Task<QList<ReportId>> ReportRepository::listUnsentEventIds() {
    const std::shared_ptr<ReportService> service = service_;
    co_return co_await service->listUnsentEventIds(unsentListingLimit);
}

QCoro::Task<std::optional<ReportEvent>> ReportRepository::loadFullEvent(ReportId id) {
    const std::shared_ptr<ReportService> service = service_;
    co_return co_await service->loadFullEvent(std::move(id));
}

QCoro::Task<void> ReportRepository::pruneByCountAndAge(std::chrono::milliseconds maxAge,
                                                       int maxCount) {
    const std::shared_ptr<ReportService> service = service_;
    co_await service->pruneByCountAndAge(maxAge, maxCount);
}

} // namespace faultwick
