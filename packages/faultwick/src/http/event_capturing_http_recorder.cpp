#include "http/event_capturing_http_recorder.h"

#include "client/caught_error.h"
#include "client/stack_trace.h"
#include "util/faultwick_logger.h"

#include <exception>

namespace faultwick {

namespace {

const FaultwickLogger& logger() {
    static const FaultwickLogger instance(QStringLiteral("http.capture"));
    return instance;
}

// Runs on its own; holds its own copy of the capture function and the call.
QCoro::Task<void> safeCapture(HttpErrorCapture capture, HttpCall call) {
    try {
        QCoro::Task<void> capturing = capture(call);
        co_await capturing;
    } catch (...) {
        const QString reason = CaughtError::currentText();
        logger().warning(QStringLiteral("report.http.capture.fail call_id=%1 reason=%2")
                             .arg(call.callId, reason),
                         reason, StackTrace::current().text());
    }
}

} // namespace

EventCapturingHttpRecorder::EventCapturingHttpRecorder(std::shared_ptr<HttpRecorder> inner,
                                                       HttpErrorCapture capture)
    : inner_(std::move(inner)), capture_(std::move(capture)) {
}

bool EventCapturingHttpRecorder::needsEvent(const HttpCall& call) {
    if (call.loading) {
        return false;
    }
    if (call.error) {
        return true;
    }
    return call.statusCode && (*call.statusCode < 200 || *call.statusCode > 299);
}

QCoro::Task<void> EventCapturingHttpRecorder::recordStart(HttpCall call) {
    return inner_->recordStart(std::move(call));
}

QCoro::Task<void> EventCapturingHttpRecorder::recordFinish(HttpCall call) {
    QCoro::Task<void> inner = inner_->recordFinish(call);
    return completed(std::move(inner), std::move(call));
}

QCoro::Task<void> EventCapturingHttpRecorder::recordFailure(HttpCall call) {
    QCoro::Task<void> inner = inner_->recordFailure(call);
    return completed(std::move(inner), std::move(call));
}

QCoro::Task<void> EventCapturingHttpRecorder::completed(QCoro::Task<void> inner, HttpCall call) {
    // Copied first: the recorder may go while the inner one writes.
    const HttpErrorCapture capture = capture_;
    std::exception_ptr failure;
    try {
        co_await inner;
    } catch (...) {
        failure = std::current_exception();
    }
    if (needsEvent(call) && capture) {
        // Not awaited: the capture goes on by itself.
        QCoro::Task<void> capturing = safeCapture(capture, std::move(call));
        Q_UNUSED(capturing);
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}

QCoro::Task<void> EventCapturingHttpRecorder::pruneByCountAndAge(std::chrono::milliseconds maxAge,
                                                                 int maxCalls) {
    return inner_->pruneByCountAndAge(maxAge, maxCalls);
}

} // namespace faultwick
