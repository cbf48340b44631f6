#pragma once

#include "http/http_recorder.h"
#include "model/report_breadcrumb.h"
#include "options/report_pattern.h"
#include "util/faultwick_logger.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class TimeSource;

namespace faultwick {

class ErrorReportOptions;
class HttpRepository;

// Whether `host` matches one of `patterns` (a text: the host contains it; an expression: it
// matches somewhere in the host). An empty list matches nothing.
bool hostMatchesAny(const QString& host, const QList<ReportPattern>& patterns);

// The recorder that applies the options and stores: drops calls while HTTP capture is off or
// whose host is ignored, masks the deny-listed headers, runs the beforeHttpRecord hook (none or
// a failure drops that stage), stores the stage and, for a finish or a failure, adds one
// "http" breadcrumb. Never fails: every failure ends in a log line under
// "faultwick.http.recorder".
class DriftHttpRecorder final : public HttpRecorder {
public:
    using BreadcrumbSink = std::function<void(const ReportBreadcrumb&)>;

    // `timeSource` must outlive this. Breadcrumbs go to the facade unless `addBreadcrumb` is
    // given.
    DriftHttpRecorder(std::shared_ptr<HttpRepository> repository,
                      std::shared_ptr<const ErrorReportOptions> options,
                      const TimeSource& timeSource, BreadcrumbSink addBreadcrumb = {});

    QCoro::Task<void> recordStart(HttpCall call) override;
    QCoro::Task<void> recordFinish(HttpCall call) override;
    QCoro::Task<void> recordFailure(HttpCall call) override;
    // Only while HTTP capture is on; a failure is logged ("http.prune.fail").
    QCoro::Task<void> pruneByCountAndAge(std::chrono::milliseconds maxAge, int maxCalls) override;

private:
    enum class Stage { Start, Finish, Failure };

    QCoro::Task<void> record(Stage stage, HttpCall call);
    bool captureOn() const;
    bool isIgnored(const QString& host) const;
    HttpCall redactCall(const HttpCall& call) const;
    // None drops the stage.
    QCoro::Task<std::optional<HttpCall>> applyBeforeHook(HttpCall call);
    QCoro::Task<void> save(Stage stage, HttpCall call);
    void emitBreadcrumb(const HttpCall& call, bool isFailure);

    std::shared_ptr<HttpRepository> repository_;
    std::shared_ptr<const ErrorReportOptions> options_;
    const TimeSource& timeSource_;
    BreadcrumbSink addBreadcrumb_;
    FaultwickLogger logger_{QStringLiteral("http.recorder")};
};

} // namespace faultwick
