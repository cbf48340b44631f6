/*
 * Posts one JSON document per send() call and turns whatever happens to the request into a bool
 * and a log line. The reply's signals drive a shared ProgressWatch, which restarts a timer on
 * every sign of progress and aborts the reply when the timer runs out. send() awaits the end of
 * the reply, then reads the watch first, the HTTP status second and the network error last to name
 * the outcome. Exceptions thrown on the way are caught and also end as false.
 */
#include "transport/http_report_sender.h"

#include "client/caught_error.h"
#include "client/stack_trace.h"
#include "framework/async/coro.h"
#include "framework/async/time_source.h"

#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

#include <exception>

namespace faultwick {

namespace {

// Where a request stands, for the per-phase time-out and for naming a time-out.
enum class Phase { Connecting, Sending, Receiving };

// Restarts the time-out whenever the request makes progress and aborts the reply when a
// phase stalls. Lives in a shared_ptr held by the reply's connections and the sender.
struct ProgressWatch {
    TimeSource* timeSource = nullptr;
    std::int64_t timeoutMs = 0;
    QPointer<QNetworkReply> reply;
    // Holds the timer started last; stays 0 until the first arm().
    TimeSource::TimerId timer = 0;
    Phase phase = Phase::Connecting;
    // Set only when the timer itself aborts the reply. This is how send() tells a stall from other
    // ends, since an aborted reply on its own reports nothing but a cancelled operation.
    std::optional<Phase> timedOutIn;

    // Replaces the running timer with a fresh one of full length, so the limit applies to the gap
    // between two signs of progress and not to the whole request. With 10000 ms, an answer that
    // trickles in every 4 s may take minutes, while a silence of 10 s ends it.
    static void arm(const std::shared_ptr<ProgressWatch>& watch) {
        watch->timeSource->cancel(watch->timer);
        // The callback holds the watch weakly, so a pending timer does not keep it alive after the
        // reply and send() have let go of it.
        const std::weak_ptr<ProgressWatch> weak = watch;
        watch->timer = watch->timeSource->singleShot(watch->timeoutMs, watch->reply, [weak] {
            const std::shared_ptr<ProgressWatch> self = weak.lock();
            if (self && self->reply && !self->reply->isFinished()) {
                // Record the phase before aborting: abort() makes the reply emit finished, which
                // can resume send() before the call returns, and send() reads this field.
                self->timedOutIn = self->phase;
                self->reply->abort();
            }
        });
    }

    void stop() const { timeSource->cancel(timer); }
};

std::shared_ptr<ProgressWatch> watchProgress(QNetworkReply* reply, TimeSource& timeSource,
                                             std::int64_t timeoutMs) {
    auto watch = std::make_shared<ProgressWatch>();
    watch->timeSource = &timeSource;
    watch->timeoutMs = timeoutMs;
    watch->reply = reply;
    // Each connected lambda carries its own copy of the shared pointer, so the watch lives at
    // least as long as the reply's connections. The phase is simply the one signalled last; no
    // order is enforced.
    const auto moveTo = [watch](Phase phase) {
        watch->phase = phase;
        ProgressWatch::arm(watch);
    };
    QObject::connect(reply, &QNetworkReply::socketStartedConnecting, reply,
                     [moveTo] { moveTo(Phase::Connecting); });
    QObject::connect(reply, &QNetworkReply::uploadProgress, reply, [moveTo](qint64 sent, qint64) {
        // A report of zero bytes sent is not progress and must neither restart the timer nor end
        // the connecting phase.
        if (sent > 0) {
            moveTo(Phase::Sending);
        }
    });
    // Once the request is out, waiting for the first byte of the answer already counts as
    // receiving, so a silent collector gives receiveTimeout.
    QObject::connect(reply, &QNetworkReply::requestSent, reply,
                     [moveTo] { moveTo(Phase::Receiving); });
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply,
                     [moveTo] { moveTo(Phase::Receiving); });
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                     [moveTo](qint64, qint64) { moveTo(Phase::Receiving); });
    // Arm once right away, so that a request which never emits a signal still times out, as a
    // connecting one.
    ProgressWatch::arm(watch);
    return watch;
}

QString timeoutKind(Phase phase) {
    switch (phase) {
    case Phase::Connecting:
        return QStringLiteral("connectionTimeout");
    case Phase::Sending:
        return QStringLiteral("sendTimeout");
    case Phase::Receiving:
        break;
    }
    return QStringLiteral("receiveTimeout");
}

// Names a failure that came without an HTTP status. Stalls found by the watch never get here, so
// connectionTimeout from this function means that the network layer itself reported the time-out.
QString networkErrorKind(QNetworkReply::NetworkError error) {
    switch (error) {
    case QNetworkReply::OperationCanceledError:
        return QStringLiteral("cancel");
    case QNetworkReply::SslHandshakeFailedError:
        return QStringLiteral("badCertificate");
    case QNetworkReply::TimeoutError:
        return QStringLiteral("connectionTimeout");
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
        return QStringLiteral("connectionError");
    default:
        return QStringLiteral("unknown");
    }
}

// send() may be resumed from inside the reply's own finished signal, so the reply is deleted later
// from the event loop and not while it is still emitting.
struct ReplyDeleter {
    void operator()(QNetworkReply* reply) const { reply->deleteLater(); }
};

} // namespace

HttpReportSender::HttpReportSender(QUrl endpoint, QString projectKey,
                                   std::chrono::milliseconds timeout, TimeSource& timeSource)
    : endpoint_(std::move(endpoint)), projectKey_(std::move(projectKey)), timeout_(timeout),
      timeSource_(timeSource), network_(std::make_unique<QNetworkAccessManager>()) {
    // Never hand the project key to another host, nor the event to an unknown place.
    network_->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

// Defined here, where QNetworkAccessManager is a complete type; the header only declares it, and
// the unique_ptr needs the full type to delete it.
HttpReportSender::~HttpReportSender() = default;

QCoro::Task<bool> HttpReportSender::send(QJsonObject document) {
    const QString eventId = document.value(QStringLiteral("event_id")).toString();
    std::exception_ptr unexpected;
    try {
        QNetworkRequest request(endpoint_);
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/json"));
        request.setRawHeader("X-Project-Key", projectKey_.toUtf8());
        const QByteArray body = QJsonDocument(document).toJson(QJsonDocument::Compact);
        const std::unique_ptr<QNetworkReply, ReplyDeleter> reply(network_->post(request, body));
        // Declared after the reply and kept for the whole exchange, because the result is judged
        // by its timedOutIn.
        const std::shared_ptr<ProgressWatch> watch =
            watchProgress(reply.get(), timeSource_, timeout_.count());
        co_await awaitReply(reply.get());
        // The connections still hold the watch until the reply is deleted, so the timer would
        // otherwise keep running after the request has ended.
        watch->stop();
        // The body is read and not looked at; it only must not stay in the buffer.
        reply->readAll();

        const QVariant statusValue = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        // Without an answer there is no status attribute, and 0 stands in for it.
        const int status = statusValue.isValid() ? statusValue.toInt() : 0;
        const QNetworkReply::NetworkError error = reply->error();
        // The status alone is not enough: headers with 200 may arrive before the body stalls or
        // the connection breaks, and neither counts as accepted. A redirect such as 302 is not
        // followed and fails the range check.
        if (!watch->timedOutIn && statusValue.isValid() && status >= 200 && status <= 299 &&
            error == QNetworkReply::NoError) {
            logger_.fine(QStringLiteral("remote.send.ok event_id=") + eventId);
            co_return true;
        }
        QString kind;
        QString reason;
        // The time-out has to be tested first. Its abort leaves a cancelled-operation error, and
        // perhaps a status already received, which would be logged as cancel or badResponse.
        // Otherwise a 503 gives badResponse, and an unknown host, having no status, gives
        // connectionError.
        if (watch->timedOutIn) {
            kind = timeoutKind(*watch->timedOutIn);
            reason = QStringLiteral("no progress within %1 ms").arg(timeout_.count());
        } else if (statusValue.isValid()) {
            kind = QStringLiteral("badResponse");
            reason = QStringLiteral("the collector answered status %1").arg(status);
        } else {
            kind = networkErrorKind(error);
            reason = reply->errorString();
        }
        // The arg() overload with several strings fills all places in one pass, so a percent sign
        // inside the reason is not taken for a placeholder.
        logger_.warning(QStringLiteral("remote.send.dio_error event_id=%1 type=%2 reason=%3")
                            .arg(eventId, kind, reason),
                        reason, StackTrace::current().text());
        co_return false;
    } catch (...) {
        unexpected = std::current_exception();
    }
    const QString reason = CaughtError::from(unexpected).text;
    logger_.severe(
        QStringLiteral("remote.send.unexpected event_id=%1 reason=%2").arg(eventId, reason), reason,
        StackTrace::current().text());
    co_return false;
}

} // namespace faultwick
