#pragma once

#include "http/http_call.h"

#include <QCoroTask>

#include <chrono>

namespace faultwick {

// Receives the stages of the application's HTTP calls. Implementations decide what is stored
// and never fail towards the caller. UI thread only.
class HttpRecorder {
public:
    virtual ~HttpRecorder() = default;

    virtual QCoro::Task<void> recordStart(HttpCall call) = 0;
    virtual QCoro::Task<void> recordFinish(HttpCall call) = 0;
    virtual QCoro::Task<void> recordFailure(HttpCall call) = 0;
    // Drops calls sent more than `maxAge` ago, then all but the `maxCalls` newest.
    virtual QCoro::Task<void> pruneByCountAndAge(std::chrono::milliseconds maxAge,
                                                 int maxCalls) = 0;
};

} // namespace faultwick
