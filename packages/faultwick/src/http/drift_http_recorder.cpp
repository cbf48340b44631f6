#include "http/drift_http_recorder.h"

#include "api/error_report.h"
#include "client/caught_error.h"
#include "client/stack_trace.h"
#include "framework/async/time_source.h"
#include "http/http_capture_rules.h"
#include "http/http_error_event.h"
#include "http/http_repository.h"
#include "options/error_report_options.h"

#include <QJsonObject>
#include <QJsonValue>

namespace faultwick {

namespace {

QJsonValue jsonOrNull(const std::optional<qint64>& value) {
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

} // namespace

bool hostMatchesAny(const QString& host, const QList<ReportPattern>& patterns) {
    for (const ReportPattern& pattern : patterns) {
        if (pattern.matches(host)) {
            return true;
        }
    }
    return false;
}

DriftHttpRecorder::DriftHttpRecorder(std::shared_ptr<HttpRepository> repository,
                                     std::shared_ptr<const ErrorReportOptions> options,
                                     const TimeSource& timeSource, BreadcrumbSink addBreadcrumb)
    : repository_(std::move(repository)), options_(std::move(options)), timeSource_(timeSource),
      addBreadcrumb_(std::move(addBreadcrumb)) {
    if (!addBreadcrumb_) {
        addBreadcrumb_ = &ErrorReport::addBreadcrumb;
    }
}

QCoro::Task<void> DriftHttpRecorder::recordStart(HttpCall call) {
    return record(Stage::Start, std::move(call));
}

QCoro::Task<void> DriftHttpRecorder::recordFinish(HttpCall call) {
    return record(Stage::Finish, std::move(call));
}

QCoro::Task<void> DriftHttpRecorder::recordFailure(HttpCall call) {
    return record(Stage::Failure, std::move(call));
}

bool DriftHttpRecorder::captureOn() const {
    return options_->enabled && options_->httpCapture;
}

bool DriftHttpRecorder::isIgnored(const QString& host) const {
    return hostMatchesAny(host, options_->ignoredHosts);
}

HttpCall DriftHttpRecorder::redactCall(const HttpCall& call) const {
    return HttpCaptureRules::redactCall(call, options_->redactedRequestHeaders,
                                        options_->redactedResponseHeaders);
}

QCoro::Task<void> DriftHttpRecorder::record(Stage stage, HttpCall call) {
    if (!captureOn() || isIgnored(call.url.host())) {
        co_return;
    }
    // Tasks are named before they are awaited: GCC 12 mishandles owning temporaries inside a
    // co_await expression.
    QCoro::Task<std::optional<HttpCall>> hooking = applyBeforeHook(redactCall(call));
    const std::optional<HttpCall> stored = co_await hooking;
    if (!stored) {
        co_return;
    }
    try {
        QCoro::Task<void> saving = save(stage, *stored);
        co_await saving;
    } catch (...) {
        static const char* const kEvents[] = {"http.persist_start.fail", "http.persist_finish.fail",
                                              "http.persist_failure.fail"};
        const QString reason = CaughtError::currentText();
        logger_.severe(
            QStringLiteral("%1 call_id=%2 reason=%3")
                .arg(QLatin1String(kEvents[static_cast<int>(stage)]), stored->callId, reason),
            reason, StackTrace::current().text());
    }
    if (stage != Stage::Start) {
        emitBreadcrumb(*stored, stage == Stage::Failure);
    }
}

QCoro::Task<std::optional<HttpCall>> DriftHttpRecorder::applyBeforeHook(HttpCall call) {
    if (!options_->beforeHttpRecord || !options_->effectiveBeforeHttpRecord()) {
        co_return call;
    }
    // A copy, so a hook that captures state stays alive while it runs.
    const BeforeHttpRecord hook = options_->beforeHttpRecord;
    const QString callId = call.callId;
    try {
        QCoro::Task<std::optional<HttpCall>> hooked = hook(std::move(call));
        co_return co_await hooked;
    } catch (...) {
        const QString reason = CaughtError::currentText();
        logger_.warning(
            QStringLiteral("http.beforeRecord.fail call_id=%1 reason=%2").arg(callId, reason),
            reason, StackTrace::current().text());
    }
    co_return std::nullopt;
}

QCoro::Task<void> DriftHttpRecorder::save(Stage stage, HttpCall call) {
    switch (stage) {
    case Stage::Start:
        return repository_->saveStart(std::move(call));
    case Stage::Finish:
        return repository_->saveFinish(std::move(call));
    case Stage::Failure:
        break;
    }
    return repository_->saveFailure(std::move(call));
}

void DriftHttpRecorder::emitBreadcrumb(const HttpCall& call, bool isFailure) {
    if (!options_->effectiveHttpBreadcrumbs()) {
        return;
    }
    const QString url = httpUrlText(call.url);
    std::optional<qint64> durationMs;
    if (call.duration) {
        durationMs = std::chrono::duration_cast<std::chrono::milliseconds>(*call.duration).count();
    }
    const QJsonObject data{
        {QStringLiteral("url"), url},
        {QStringLiteral("method"), call.method},
        {QStringLiteral("status_code"),
         call.statusCode ? QJsonValue(*call.statusCode) : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("reason"),
         isFailure && call.error ? QJsonValue(call.error->reason) : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("duration_ms"), jsonOrNull(durationMs)},
        {QStringLiteral("request_body_size"),
         jsonOrNull(call.request ? std::optional<qint64>(call.request->size) : std::nullopt)},
        {QStringLiteral("response_body_size"),
         jsonOrNull(call.response ? std::optional<qint64>(call.response->size) : std::nullopt)},
    };
    ReportBreadcrumb breadcrumb;
    breadcrumb.type = QStringLiteral("http");
    breadcrumb.category = QStringLiteral("http");
    breadcrumb.level = isFailure ? ReportLevel::Error : ReportLevel::Info;
    breadcrumb.message = call.method + QLatin1Char(' ') + url;
    breadcrumb.data = data;
    breadcrumb.timestamp = timeSource_.now().toUTC();
    try {
        addBreadcrumb_(breadcrumb);
    } catch (...) {
        const QString reason = CaughtError::currentText();
        logger_.warning(
            QStringLiteral("http.breadcrumb.fail call_id=%1 reason=%2").arg(call.callId, reason),
            reason, StackTrace::current().text());
    }
}

QCoro::Task<void> DriftHttpRecorder::pruneByCountAndAge(std::chrono::milliseconds maxAge,
                                                        int maxCalls) {
    if (!captureOn()) {
        co_return;
    }
    try {
        QCoro::Task<void> pruning = repository_->pruneByCountAndAge(maxAge, maxCalls);
        co_await pruning;
    } catch (...) {
        const QString reason = CaughtError::currentText();
        logger_.severe(QStringLiteral("http.prune.fail reason=") + reason, reason,
                       StackTrace::current().text());
    }
}

} // namespace faultwick
