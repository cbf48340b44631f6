#pragma once

#include "util/faultwick_logger.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QString>
#include <QUrl>

#include <chrono>
#include <memory>

class QNetworkAccessManager;
class TimeSource;

namespace faultwick {

// Posts one event document to the report collector with an HTTP client of its own (no
// interceptors, so the library's uploads are never recorded). Redirects are not followed:
// the project key goes to the configured collector and nowhere else. Logs to
// "faultwick.transport.http"; the key never appears in a log line.
//
// Create and use on the UI thread; `timeSource` must outlive the sender. Keep the sender
// alive until its sends have finished (the transport holds it by shared_ptr).
class HttpReportSender {
public:
    // `timeout` bounds each phase of a request (connecting, sending, waiting for and reading
    // the answer): a phase that makes no progress for that long ends the request.
    HttpReportSender(QUrl endpoint, QString projectKey, std::chrono::milliseconds timeout,
                     TimeSource& timeSource);
    ~HttpReportSender();
    HttpReportSender(const HttpReportSender&) = delete;
    HttpReportSender& operator=(const HttpReportSender&) = delete;

    const QUrl& endpoint() const { return endpoint_; }
    std::chrono::milliseconds timeout() const { return timeout_; }

    // POST of the document as JSON. True only when the collector answered 200 to 299; false
    // for any other status, a time-out or a network failure. Never throws.
    QCoro::Task<bool> send(QJsonObject document);

private:
    QUrl endpoint_;
    QString projectKey_;
    std::chrono::milliseconds timeout_;
    TimeSource& timeSource_;
    std::unique_ptr<QNetworkAccessManager> network_;
    FaultwickLogger logger_{QStringLiteral("transport.http")};
};

} // namespace faultwick
