#include "http/http_repository.h"

#include "http/http_service_impl.h"

namespace faultwick {

HttpRepository::HttpRepository(std::shared_ptr<HttpServiceImpl> service)
    : service_(std::move(service)) {
}

QCoro::Task<void> HttpRepository::saveStart(HttpCall call) {
    return service_->persistCallStart(std::move(call));
}

QCoro::Task<void> HttpRepository::saveFinish(HttpCall call) {
    return service_->persistCallFinish(std::move(call));
}

QCoro::Task<void> HttpRepository::saveFailure(HttpCall call) {
    return service_->persistCallFailure(std::move(call));
}

QCoro::Task<void> HttpRepository::pruneByCountAndAge(std::chrono::milliseconds maxAge,
                                                     int maxCalls) {
    return service_->pruneByCountAndAge(maxAge, maxCalls);
}

} // namespace faultwick
