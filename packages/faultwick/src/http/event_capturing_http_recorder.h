#pragma once

#include "http/http_recorder.h"

#include <functional>
#include <memory>

namespace faultwick {

// Captures the report event of a call; the library passes captureHttpError.
using HttpErrorCapture = std::function<QCoro::Task<void>(HttpCall)>;

// Wraps the storing recorder and, after each completed call that failed or did not answer
// with a 2xx status, starts the capture of its report event without waiting. The event is
// built from the call as the interceptor gave it, so it comes even when the host is ignored,
// the hook dropped the call or storing failed. A failed capture is logged under
// "faultwick.http.capture".
class EventCapturingHttpRecorder final : public HttpRecorder {
public:
    EventCapturingHttpRecorder(std::shared_ptr<HttpRecorder> inner, HttpErrorCapture capture);

    QCoro::Task<void> recordStart(HttpCall call) override;
    QCoro::Task<void> recordFinish(HttpCall call) override;
    QCoro::Task<void> recordFailure(HttpCall call) override;
    QCoro::Task<void> pruneByCountAndAge(std::chrono::milliseconds maxAge, int maxCalls) override;

    // Whether a completed call raises an event: a failure, or a status outside 200 to 299.
    static bool needsEvent(const HttpCall& call);

private:
    QCoro::Task<void> completed(QCoro::Task<void> inner, HttpCall call);

    std::shared_ptr<HttpRecorder> inner_;
    HttpErrorCapture capture_;
};

} // namespace faultwick
