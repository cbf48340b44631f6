/*
 * Passes each call on to the wrapped recorder and raises done when a start, finish or failure has
 * completed, while pruning is forwarded uncounted.
 */
#include "counting_http_recorder.h"

namespace faultwick {

CountingHttpRecorder::CountingHttpRecorder(std::shared_ptr<HttpRecorder> inner)
    : inner_(std::move(inner)) {
}

QCoro::Task<void> CountingHttpRecorder::recordStart(HttpCall call) {
    QCoro::Task<void> inner = inner_->recordStart(std::move(call));
    return counted(std::move(inner));
}

QCoro::Task<void> CountingHttpRecorder::recordFinish(HttpCall call) {
    QCoro::Task<void> inner = inner_->recordFinish(std::move(call));
    return counted(std::move(inner));
}

QCoro::Task<void> CountingHttpRecorder::recordFailure(HttpCall call) {
    // Copied before the move below, which may leave the call emptied.
    failures.append(call);
    QCoro::Task<void> inner = inner_->recordFailure(std::move(call));
    return counted(std::move(inner));
}

QCoro::Task<void> CountingHttpRecorder::pruneByCountAndAge(std::chrono::milliseconds maxAge,
                                                           int maxCalls) {
    return inner_->pruneByCountAndAge(maxAge, maxCalls);
}

QCoro::Task<void> CountingHttpRecorder::counted(QCoro::Task<void> inner) {
    co_await inner;
    // Reached only when the inner task succeeds; if it throws, co_await rethrows and the count
    // stays as it was.
    ++done;
}

} // namespace faultwick
