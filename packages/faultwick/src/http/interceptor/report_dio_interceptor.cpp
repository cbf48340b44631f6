#include "http/interceptor/report_dio_interceptor.h"

#include "api/error_report.h"
#include "framework/async/time_source.h"
#include "http/http_capture_rules.h"
#include "http/http_error_event.h"
#include "http/http_recorder.h"
#include "options/error_report_options.h"

#include <QMetaEnum>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <algorithm>

namespace faultwick {

namespace {

// Failures of the recorder are dropped: nothing of the capture reaches the traffic.
QCoro::Task<void> fireStart(std::shared_ptr<HttpRecorder> recorder, HttpCall call) {
    try {
        QCoro::Task<void> recording = recorder->recordStart(std::move(call));
        co_await recording;
    } catch (...) {
    }
}

QCoro::Task<void> fireCompletion(std::shared_ptr<HttpRecorder> recorder, QCoro::Task<void> start,
                                 HttpCall call, bool failed) {
    // fireStart never throws.
    co_await start;
    try {
        QCoro::Task<void> recording = failed ? recorder->recordFailure(std::move(call))
                                             : recorder->recordFinish(std::move(call));
        co_await recording;
    } catch (...) {
    }
}

bool isTextual(const std::optional<QString>& contentType) {
    if (!contentType) {
        return false;
    }
    const QString type = contentType->section(QLatin1Char(';'), 0, 0).trimmed().toLower();
    return type.startsWith(QLatin1String("text/")) || type == QLatin1String("application/json") ||
           type == QLatin1String("application/xml") ||
           type == QLatin1String("application/javascript") ||
           type == QLatin1String("application/x-www-form-urlencoded") ||
           type.endsWith(QLatin1String("+json")) || type.endsWith(QLatin1String("+xml"));
}

// Client error texts quote the address as sent (Qt: "Error transferring <url> - server
// replied: ..."); the recorded text shows it as recorded, with sensitive query values masked
// and without user info.
QString withRecordedUrl(QString text, const QUrl& sent, const QUrl& recorded) {
    const QString safe = httpUrlText(recorded);
    QStringList forms{sent.toString(),
                      sent.toString(QUrl::FullyEncoded),
                      sent.toDisplayString(),
                      sent.toString(QUrl::RemoveUserInfo),
                      sent.toString(QUrl::RemoveUserInfo | QUrl::FullyEncoded),
                      sent.toDisplayString(QUrl::RemoveUserInfo)};
    // Longest first, so a shorter form never cuts into a longer one.
    std::sort(forms.begin(), forms.end(),
              [](const QString& a, const QString& b) { return a.size() > b.size(); });
    for (const QString& form : forms) {
        if (!form.isEmpty() && form != safe) {
            text.replace(form, safe);
        }
    }
    return text;
}

} // namespace

ReportDioInterceptor::ReportDioInterceptor(const TimeSource& timeSource) : timeSource_(timeSource) {
}

ReportDioInterceptor::~ReportDioInterceptor() = default;

ReportDioInterceptor::Ticket ReportDioInterceptor::onRequest(const HttpRequestInfo& request) {
    try {
        std::shared_ptr<HttpRecorder> recorder = ErrorReport::currentHttpRecorder();
        const std::shared_ptr<ErrorReportOptions> options = ErrorReport::currentOptions();
        if (!recorder || !options || !options->effectiveCaptureHttpErrors()) {
            // Not started, or switched off: neither stored nor reported, so not built.
            return 0;
        }
        const qint64 maxBodyBytes = options->maxHttpBodyBytes;
        HttpRequestInfo seen = request;
        if (seen.omitBodies) {
            seen.data = QVariant();
            seen.formData.reset();
        }
        HttpCall call = HttpCaptureRules::toStartCall(seen, timeSource_.now(), maxBodyBytes);
        QCoro::Task<void> start = fireStart(recorder, call);
        if (pending_.size() >= kMaxPending) {
            pending_.erase(pending_.begin());
        }
        const Ticket ticket = nextTicket_++;
        pending_.emplace(ticket, Pending{std::move(call), std::move(recorder), request.url,
                                         maxBodyBytes, request.omitBodies, std::move(start)});
        return ticket;
    } catch (...) {
        return 0;
    }
}

void ReportDioInterceptor::onResponse(Ticket ticket, const HttpResponseInfo& response) {
    try {
        std::optional<Pending> pending = take(ticket);
        if (!pending) {
            return;
        }
        HttpPayload payload = responseSide(*pending, response);
        HttpCall completed = pending->call.withResponse(
            std::move(payload), response.statusCode.value_or(0), timeSource_.now());
        hand(std::move(*pending), std::move(completed), false);
    } catch (...) {
    }
}

void ReportDioInterceptor::onError(Ticket ticket, const HttpErrorInfo& error) {
    try {
        std::optional<Pending> pending = take(ticket);
        if (!pending) {
            return;
        }
        const QString reason = withRecordedUrl(error.message.isEmpty() ? error.kind : error.message,
                                               pending->sentUrl, pending->call.url);
        HttpCall completed =
            pending->call.withFailure(HttpFailure{reason, error.stackTrace}, timeSource_.now());
        if (error.response) {
            completed.response = responseSide(*pending, *error.response);
            if (error.response->statusCode) {
                completed.statusCode = *error.response->statusCode;
            }
        }
        hand(std::move(*pending), std::move(completed), true);
    } catch (...) {
    }
}

void ReportDioInterceptor::forget(Ticket ticket) {
    pending_.erase(ticket);
}

std::optional<ReportDioInterceptor::Pending> ReportDioInterceptor::take(Ticket ticket) {
    const auto found = pending_.find(ticket);
    if (found == pending_.end()) {
        return std::nullopt;
    }
    std::optional<Pending> pending(std::move(found->second));
    pending_.erase(found);
    return pending;
}

void ReportDioInterceptor::hand(Pending pending, HttpCall completed, bool failed) {
    // Not awaited: the recording goes on by itself.
    QCoro::Task<void> recording = fireCompletion(
        std::move(pending.recorder), std::move(pending.start), std::move(completed), failed);
    Q_UNUSED(recording);
}

HttpPayload ReportDioInterceptor::responseSide(const Pending& pending,
                                               const HttpResponseInfo& response) {
    if (!pending.omitBodies) {
        return HttpCaptureRules::responsePayload(response, pending.maxBodyBytes);
    }
    HttpResponseInfo withoutBody = response;
    withoutBody.data = QVariant();
    return HttpCaptureRules::responsePayload(withoutBody, pending.maxBodyBytes);
}

QVariant ReportDioInterceptor::bodyData(const QByteArray& bytes,
                                        const std::optional<QString>& contentType) {
    if (bytes.isEmpty()) {
        return {};
    }
    if (isTextual(contentType)) {
        return QString::fromUtf8(bytes);
    }
    return bytes;
}

HttpRequestInfo ReportDioInterceptor::requestInfo(const QNetworkRequest& request,
                                                  const QByteArray& method, const QVariant& data,
                                                  std::optional<HttpFormData> formData) {
    HttpRequestInfo info;
    info.method = QString::fromLatin1(method);
    info.url = request.url();
    for (const QByteArray& name : request.rawHeaderList()) {
        info.headers.append(
            {QString::fromLatin1(name), QVariant(QString::fromUtf8(request.rawHeader(name)))});
    }
    if (formData) {
        info.formData = std::move(formData);
    } else if (data.typeId() == QMetaType::QByteArray) {
        info.data = bodyData(
            data.toByteArray(),
            HttpCaptureRules::contentTypeOf(HttpCaptureRules::normaliseHeaders(info.headers)));
    } else {
        info.data = data;
    }
    return info;
}

HttpResponseInfo ReportDioInterceptor::responseInfo(const QNetworkReply& reply,
                                                    const QByteArray& body) {
    HttpResponseInfo info;
    for (const auto& [name, value] : reply.rawHeaderPairs()) {
        QStringList values;
        for (const QByteArray& part : value.split('\n')) {
            values << QString::fromUtf8(part);
        }
        info.headers.append({QString::fromLatin1(name), values});
    }
    info.data = bodyData(body, HttpCaptureRules::contentTypeOf(info.headers));
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid()) {
        info.statusCode = status.toInt();
    }
    return info;
}

HttpErrorInfo ReportDioInterceptor::errorInfo(const QNetworkReply& reply, const QByteArray& body) {
    HttpErrorInfo info;
    info.message = reply.errorString();
    info.kind = QString::fromLatin1(
        QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(reply.error()));
    if (reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid()) {
        info.response = responseInfo(reply, body);
    }
    return info;
}

} // namespace faultwick
