/*
 * Passes prune requests straight to the shared service.
 */
#include "ws/ws_repository.h"

#include "ws/ws_service.h"

namespace faultwick {

WsRepository::WsRepository(std::shared_ptr<WsService> service) : service_(std::move(service)) {
}

QCoro::Task<void> WsRepository::pruneByCountAndAge(std::chrono::milliseconds maxAge,
                                                   int maxConnections) {
    // Not a coroutine: the service's own task is returned, failures included.
    return service_->pruneByCountAndAge(maxAge, maxConnections);
}

} // namespace faultwick
