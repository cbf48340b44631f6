/*
 * Turns a caught exception into an unhandled-error event and sends it through the hub. start() is
 * the entry for callers that can't wait: it calls run() directly on the UI thread and posts it
 * there from any other. run() rejects duplicates, builds the event, awaits the hub and turns any
 * failure into a log entry and an empty result.
 */
#include "integrations/integration_capture.h"

#include "api/hub.h"
#include "client/caught_error.h"
#include "client/stack_trace_parser.h"
#include "framework/async/time_source.h"
#include "model/report_event.h"
#include "options/error_report_options.h"
#include "repository/recent_capture_cache.h"
#include "util/faultwick_logger.h"

#include <QCoreApplication>
#include <QThread>

namespace faultwick {

namespace {

const FaultwickLogger& logger() {
    static const FaultwickLogger instance(QStringLiteral("integration"));
    return instance;
}

} // namespace

QCoro::Task<std::optional<ReportId>>
IntegrationCapture::run(std::shared_ptr<Hub> hub, const TimeSource& clock, QString mechanismType,
                        StackTrace stackTrace, std::exception_ptr error,
                        QMap<QString, QJsonObject> contexts, CaptureMarker marker) {
    // The awaited hub call lies inside the try as well, so a failure after a suspension is logged
    // here too and doesn't reach the caller.
    try {
        // The cache is optional: without one, no error is treated as a repeat.
        if (const std::shared_ptr<RecentCaptureCache>& recent = hub->recentCaptures()) {
            // Asked before the stack is parsed, so a repeat costs no parsing. The call also
            // records the error it lets through, so it must run once per capture.
            if (!recent->observeOrReject(stackTrace, error)) {
                logger().fine(QStringLiteral("report.capture.skipped mechanism=%1 reason=duplicate")
                                  .arg(mechanismType));
                co_return std::nullopt;
            }
        }
        const ErrorReportOptions& options = *hub->options();
        const CaughtError caught = CaughtError::from(error);
        ReportException exception;
        exception.type = caught.type;
        exception.value = caught.text;
        exception.stacktrace =
            StackTraceParser::parse(options.inAppExcludes, options.inAppIncludes, stackTrace);
        exception.mechanism.type = mechanismType;
        exception.mechanism.handled = false;
        exception.mechanism.synthetic = false;

        ReportEvent event(ReportId::newId(), clock.now().toUTC(), ReportLevel::Error, {exception});
        event.contexts.contexts = std::move(contexts);
        co_return co_await hub->captureEvent(std::move(event), marker);
    } catch (...) {
        // Reads the exception in flight, so it has to be called inside the catch block.
        const QString reason = CaughtError::currentText();
        logger().severe(QStringLiteral("report.integration.capture.fail mechanism=%1 reason=%2")
                            .arg(mechanismType, reason),
                        reason, StackTrace::current().text());
    }
    co_return std::nullopt;
}

void IntegrationCapture::start(std::shared_ptr<Hub> hub, const TimeSource& clock,
                               QString mechanismType, StackTrace stackTrace,
                               std::exception_ptr error, QMap<QString, QJsonObject> contexts) {
    if (onUiThread()) {
        // The arguments are moved into the coroutine's by-value parameters, so they outlast this
        // call if run() suspends. The clock alone stays a reference. The returned task is dropped,
        // and the id with it.
        run(std::move(hub), clock, std::move(mechanismType), std::move(stackTrace),
            std::move(error), std::move(contexts));
        return;
    }
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [hub = std::move(hub), &clock, mechanismType = std::move(mechanismType),
         stackTrace = std::move(stackTrace), error = std::move(error),
         contexts = std::move(contexts)]() mutable {
            // The lambda is mutable so that its captures can be moved on; the posted call runs
            // only once.
            run(std::move(hub), clock, std::move(mechanismType), std::move(stackTrace),
                std::move(error), std::move(contexts));
        },
        Qt::QueuedConnection);
}

bool IntegrationCapture::onUiThread() {
    const QCoreApplication* application = QCoreApplication::instance();
    // Without an application there is no thread to post to, so every thread counts as the UI
    // thread. This also means start() has an application object whenever it reaches the posting
    // branch.
    return !application || QThread::currentThread() == application->thread();
}

} // namespace faultwick
