#pragma once

#include "http/http_call.h"

#include <QCoroTask>

#include <chrono>
#include <memory>

namespace faultwick {

class HttpServiceImpl;

// The capture store's entry for the recorders: forwards to the service; its failures pass
// through unchanged.
class HttpRepository {
public:
    explicit HttpRepository(std::shared_ptr<HttpServiceImpl> service);

    QCoro::Task<void> saveStart(HttpCall call);
    QCoro::Task<void> saveFinish(HttpCall call);
    QCoro::Task<void> saveFailure(HttpCall call);
    QCoro::Task<void> pruneByCountAndAge(std::chrono::milliseconds maxAge, int maxCalls);

private:
    std::shared_ptr<HttpServiceImpl> service_;
};

} // namespace faultwick
