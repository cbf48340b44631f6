#include "http/http_error_event.h"

#include "api/error_report.h"
#include "api/hub.h"

#include <QJsonObject>

namespace faultwick {

QString httpUrlText(const QUrl& url) {
    return url.toString(QUrl::RemoveUserInfo | QUrl::FullyEncoded);
}

ReportEvent buildHttpErrorEvent(const HttpCall& call) {
    const std::optional<int>& status = call.statusCode;
    const std::optional<HttpFailure>& failure = call.error;

    const ReportLevel level =
        status && *status >= 400 && *status <= 499 ? ReportLevel::Warning : ReportLevel::Error;
    // The status is absent only for a failure, which then reads "failed".
    const QString statusText =
        failure || !status ? QStringLiteral("failed") : QString::number(*status);
    const QString value =
        failure ? failure->reason : QStringLiteral("Server responded %1").arg(status.value_or(0));
    const QString url = httpUrlText(call.url);

    ReportException exception;
    exception.type = failure ? QStringLiteral("HttpClientError") : QStringLiteral("HttpError");
    exception.value = value;
    exception.mechanism =
        ReportMechanism{QStringLiteral("http"), true, false, std::nullopt, std::nullopt};

    const QDateTime at = call.receivedAt.value_or(call.sentAt).toUTC();
    ReportEvent event(ReportId::newId(), at, level, {exception});
    event.message =
        ReportMessage{QStringLiteral("HTTP %1 %2 %3").arg(call.method, statusText, url), {}, {}};

    event.tags.insert(QStringLiteral("http.method"), call.method);
    event.tags.insert(QStringLiteral("http.client"), call.client);
    if (status) {
        event.tags.insert(QStringLiteral("http.status"), QString::number(*status));
    }

    QJsonObject context{{QStringLiteral("method"), call.method},
                        {QStringLiteral("url"), url},
                        {QStringLiteral("client"), call.client}};
    if (status) {
        context.insert(QStringLiteral("status_code"), *status);
    }
    if (call.duration) {
        context.insert(
            QStringLiteral("duration_ms"),
            static_cast<qint64>(
                std::chrono::duration_cast<std::chrono::milliseconds>(*call.duration).count()));
    }
    if (failure) {
        context.insert(QStringLiteral("error"), failure->reason);
    }
    event.contexts.contexts.insert(QStringLiteral("http"), context);
    return event;
}

QCoro::Task<void> captureHttpError(HttpCall call) {
    // Held so the hub outlives the capture.
    const std::shared_ptr<Hub> hub = ErrorReport::hub();
    if (!hub) {
        co_return;
    }
    ReportEvent event = buildHttpErrorEvent(call);
    QCoro::Task<std::optional<ReportId>> capturing = hub->captureEvent(std::move(event));
    co_await capturing;
}

} // namespace faultwick
