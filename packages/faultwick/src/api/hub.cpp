/*
 * Gates each capture, then awaits the client inside a try block, so a failure in building or
 * delivering an event becomes a log line and an empty result. Both capture methods share that gate
 * and pass the current scope by reference. Breadcrumbs and scope changes skip the gate and write
 * straight to that scope, where later captures pick them up.
 */
#include "api/hub.h"

#include "client/caught_error.h"
#include "client/error_report_client.h"
#include "client/stack_trace_parser.h"
#include "framework/async/time_source.h"
#include "options/error_report_options.h"

#include <random>

namespace faultwick {

Hub::Hub(std::shared_ptr<ErrorReportClient> client, std::shared_ptr<ErrorReportOptions> options,
         const TimeSource& timeSource, RandomSource random)
    : client_(std::move(client)), options_(std::move(options)), timeSource_(timeSource),
      random_(std::move(random)) {
    if (!random_) {
        // The engine sits behind a shared pointer so that copies of the function draw from one
        // sequence instead of each repeating the same numbers.
        auto engine = std::make_shared<std::mt19937_64>(std::random_device{}());
        random_ = [engine] { return std::uniform_real_distribution<double>(0.0, 1.0)(*engine); };
    }
    // scope() returns the last element, so the vector must hold one before any other method runs.
    scopes_.emplace_back(options_);
}

Hub::~Hub() = default;

void Hub::setRecentCaptures(std::shared_ptr<RecentCaptureCache> cache) {
    recentCaptures_ = std::move(cache);
}

bool Hub::admit(CaptureMarker marker) const {
    if (!options_->enabled) {
        return false;
    }
    if (marker.isCapturing()) {
        logger_.fine(QStringLiteral("report.capture.skipped reason=reentry"));
        return false;
    }
    if (options_->sampling && options_->sampleRate < 1.0) {
        // A draw equal to the rate keeps the event.
        if (random_() > options_->sampleRate) {
            logger_.fine(QStringLiteral("report.capture.dropped reason=sampled"));
            return false;
        }
    }
    return true;
}

// Call only from a catch block, because the reason is read from the exception being handled. The
// logged stack is that of this call, not of the original throw.
void Hub::logCaptureFailure() const {
    const QString reason = CaughtError::currentText();
    logger_.severe(QStringLiteral("report.capture.fail reason=") + reason, reason,
                   StackTrace::current().text());
}

ReportMechanism Hub::mechanismFromHint() {
    return ReportMechanism{QStringLiteral("manual"), true, false, std::nullopt, std::nullopt};
}

QCoro::Task<std::optional<ReportId>> Hub::captureEvent(ReportEvent event, CaptureMarker marker) {
    if (!admit(marker)) {
        co_return std::nullopt;
    }
    try {
        // The client receives a capturing marker; code below that passes it back to the hub is
        // refused by admit().
        co_return co_await client_->captureEvent(std::move(event), scope(),
                                                 CaptureMarker::capturing());
    } catch (...) {
        logCaptureFailure();
    }
    co_return std::nullopt;
}

QCoro::Task<std::optional<ReportId>>
Hub::captureException(std::exception_ptr error, StackTrace stackTrace, CaptureMarker marker) {
    if (!admit(marker)) {
        co_return std::nullopt;
    }
    // Parsing and event building sit inside the try as well, so their exceptions are contained
    // too. A null `error` still yields an event, with type and value "null".
    try {
        const Scope& current = scope();
        const CaughtError caught = CaughtError::from(error);
        ReportException exception;
        exception.type = caught.type;
        exception.value = caught.text;
        exception.stacktrace =
            StackTraceParser::parse(options_->inAppExcludes, options_->inAppIncludes, stackTrace);
        exception.mechanism = mechanismFromHint();
        ReportEvent event(ReportId::newId(), timeSource_.now().toUTC(), ReportLevel::Error,
                          {exception});
        co_return co_await client_->captureEvent(std::move(event), current,
                                                 CaptureMarker::capturing());
    } catch (...) {
        logCaptureFailure();
    }
    co_return std::nullopt;
}

void Hub::addBreadcrumb(ReportBreadcrumb breadcrumb) {
    // Only the master switch applies here; sampling and the re-entry marker do not affect
    // breadcrumbs.
    if (!options_->enabled) {
        return;
    }
    try {
        scope().addBreadcrumb(std::move(breadcrumb));
    } catch (...) {
        const QString reason = CaughtError::currentText();
        logger_.warning(QStringLiteral("report.breadcrumb.fail reason=") + reason, reason,
                        StackTrace::current().text());
    }
}

void Hub::configureScope(const std::function<void(Scope&)>& callback) {
    try {
        // An empty callback throws std::bad_function_call, which is logged like any other failure.
        callback(scope());
    } catch (...) {
        const QString reason = CaughtError::currentText();
        logger_.warning(QStringLiteral("report.configureScope.fail reason=") + reason, reason,
                        StackTrace::current().text());
    }
}

} // namespace faultwick
