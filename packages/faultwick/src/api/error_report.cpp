#include "api/error_report.h"

#include "api/hub.h"
#include "client/caught_error.h"
#include "util/faultwick_logger.h"

namespace faultwick {

namespace {

struct FacadeState {
    std::shared_ptr<Hub> hub;
    std::shared_ptr<HttpRecorder> httpRecorder;
};

FacadeState& state() {
    static FacadeState instance;
    return instance;
}

const FaultwickLogger& logger() {
    static const FaultwickLogger instance(QStringLiteral("facade"));
    return instance;
}

void logFailure(const char* method) {
    const QString reason = CaughtError::currentText();
    logger().severe(
        QStringLiteral("report.facade.fail method=%1 reason=%2").arg(QLatin1String(method), reason),
        reason, StackTrace::current().text());
}

} // namespace

QCoro::Task<std::optional<ReportId>> ErrorReport::captureException(std::exception_ptr error,
                                                                   StackTrace stackTrace,
                                                                   CaptureMarker marker) {
    // Keeps the hub alive while the capture waits.
    std::shared_ptr<Hub> started = state().hub;
    if (!started) {
        co_return std::nullopt;
    }
    try {
        co_return co_await started->captureException(std::move(error), std::move(stackTrace),
                                                     marker);
    } catch (...) {
        logFailure("captureException");
    }
    co_return std::nullopt;
}

void ErrorReport::addBreadcrumb(const ReportBreadcrumb& breadcrumb) {
    const std::shared_ptr<Hub> started = state().hub;
    if (!started) {
        return;
    }
    try {
        started->addBreadcrumb(breadcrumb);
    } catch (...) {
        logFailure("addBreadcrumb");
    }
}

void ErrorReport::configureScope(const std::function<void(Scope&)>& callback) {
    const std::shared_ptr<Hub> started = state().hub;
    if (!started) {
        return;
    }
    try {
        started->configureScope(callback);
    } catch (...) {
        logFailure("configureScope");
    }
}

void ErrorReport::setTag(const QString& key, const QString& value) {
    configureScope([&](Scope& scope) { scope.setTag(key, value); });
}

void ErrorReport::removeTag(const QString& key) {
    configureScope([&](Scope& scope) { scope.removeTag(key); });
}

void ErrorReport::setStructuredTag(const QString& key, const QJsonObject& map) {
    configureScope([&](Scope& scope) { scope.setStructuredTag(key, map); });
}

void ErrorReport::removeStructuredTag(const QString& key) {
    configureScope([&](Scope& scope) { scope.removeStructuredTag(key); });
}

void ErrorReport::setUser(const std::optional<ReportUser>& user) {
    configureScope([&](Scope& scope) { scope.user = user; });
}

void ErrorReport::clearUser() {
    setUser(std::nullopt);
}

bool ErrorReport::isStarted() {
    return state().hub != nullptr;
}

std::shared_ptr<Hub> ErrorReport::hub() {
    return state().hub;
}

std::shared_ptr<ErrorReportOptions> ErrorReport::currentOptions() {
    const std::shared_ptr<Hub> started = state().hub;
    return started ? started->options() : nullptr;
}

std::shared_ptr<HttpRecorder> ErrorReport::currentHttpRecorder() {
    return state().hub ? state().httpRecorder : nullptr;
}

void ErrorReport::attach(std::shared_ptr<Hub> hub, std::shared_ptr<HttpRecorder> httpRecorder) {
    state().httpRecorder = std::move(httpRecorder);
    state().hub = std::move(hub);
}

void ErrorReport::close() {
    state().hub.reset();
    state().httpRecorder.reset();
}

} // namespace faultwick
