/*
 * Follows one QNetworkReply through the phases Connecting, Sending, Receiving and Done, driven by
 * the reply's signals, with a timer for each phase before Done. A time-out or a cancellation
 * records its cause and aborts the reply, whose finished signal then stops the timers and resumes
 * the coroutine waiting for the head. Once the reply has ended, transportFailure combines the
 * recorded cause with Qt's error code to build the request error.
 */
#include "base_repositories/api/reply_watch.h"

#include "base_repositories/api/cancel_token.h"

#include <QNetworkReply>
#include <QSslError>

namespace {

HttpUnderlyingError socketError(const QString& message, std::optional<QString> osMessage) {
    return {HttpUnderlyingError::Type::Socket, message, osMessage};
}

// Qt words some connect failures differently from the operating system; the retry rules
// look for the operating system's wording.
std::optional<QString> osWordingOf(QNetworkReply::NetworkError code, const QString& text) {
    switch (code) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::ProxyConnectionRefusedError:
        return QStringLiteral("Connection refused");
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::ProxyNotFoundError:
        return QStringLiteral("Failed host lookup");
    default:
        break;
    }
    // These two cases are recognised by Qt's text, not by the error code, so the match ignores
    // case.
    if (text.contains(QLatin1String("Host unreachable"), Qt::CaseInsensitive)) {
        return QStringLiteral("No route to host");
    }
    if (text.contains(QLatin1String("Network unreachable"), Qt::CaseInsensitive)) {
        return QStringLiteral("Network is unreachable");
    }
    return std::nullopt;
}

} // namespace

ReplyWatch::ReplyWatch(QNetworkReply* reply, TimeSource& time, std::int64_t connectTimeoutMs,
                       std::int64_t receiveTimeoutMs, std::shared_ptr<CancelToken> cancelToken,
                       bool uploadsBody)
    : QObject(reply), reply_(reply), time_(time), connectTimeoutMs_(connectTimeoutMs),
      receiveTimeoutMs_(receiveTimeoutMs), cancelToken_(std::move(cancelToken)) {
    connect(reply, &QNetworkReply::uploadProgress, this, [this](qint64 sent, qint64 total) {
        // With a total of 1000, 400 sent restarts the send timer and 1000 starts the receive
        // phase. Qt gives -1 for an unknown total, which the first test keeps from counting as
        // complete.
        if (total > 0 && sent >= total) {
            startReceiving();
        } else if (sent > 0) {
            leaveConnecting();
            armSendTimer();
        }
    });
    connect(reply, &QNetworkReply::encrypted, this, &ReplyWatch::leaveConnecting);
    if (uploadsBody) {
        connect(reply, &QNetworkReply::requestSent, this, &ReplyWatch::leaveConnecting);
    } else {
        connect(reply, &QNetworkReply::requestSent, this, &ReplyWatch::startReceiving);
    }
    connect(reply, &QNetworkReply::metaDataChanged, this, [this] {
        // Metadata can change before a status is there; the head counts as received only once the
        // status attribute is valid.
        if (reply_ && reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid()) {
            headReceived_ = true;
        }
        onActivity();
        // The waiter's code runs inside this call, so it comes last, after the phase and the
        // timers are up to date.
        if (headReceived_) {
            resumeHeadWaiter();
        }
    });
    connect(reply, &QNetworkReply::readyRead, this, &ReplyWatch::onActivity);
    connect(reply, &QNetworkReply::downloadProgress, this, &ReplyWatch::onActivity);
    connect(reply, &QNetworkReply::sslErrors, this, [this](const QList<QSslError>& errors) {
        for (const QSslError& error : errors) {
            sslErrors_.append(error.errorString());
        }
    });
    connect(reply, &QNetworkReply::finished, this, &ReplyWatch::onFinished);
    if (cancelToken_) {
        connect(cancelToken_.get(), &CancelToken::cancelled, this, &ReplyWatch::cancel);
    }
    if (connectTimeoutMs_ > 0) {
        connectTimer_ =
            time_.singleShot(connectTimeoutMs_, this, [this] { abortWith(Abort::ConnectTimeout); });
    }
    // A token cancelled earlier will not signal again, so its state is checked here. This stands
    // after the connections so that the finish caused by the abort reaches onFinished.
    if (cancelToken_ && cancelToken_->isCancelled()) {
        abortWith(Abort::Cancelled);
    }
}

// The timer callbacks capture `this`, so none may stay armed past this point.
ReplyWatch::~ReplyWatch() {
    time_.cancel(connectTimer_);
    time_.cancel(sendTimer_);
    time_.cancel(receiveTimer_);
}

// Outside the Sending phase the value is only stored; leaveConnecting arms the timer with it
// later.
void ReplyWatch::setSendTimeout(std::int64_t ms) {
    sendTimeoutMs_ = ms;
    if (phase_ == Phase::Sending) {
        armSendTimer();
    }
}

void ReplyWatch::armSendTimer() {
    time_.cancel(sendTimer_);
    sendTimer_ = 0;
    // The old timer is gone by now, so a time-out of 0 or less leaves the upload without one.
    if (sendTimeoutMs_ > 0 && phase_ == Phase::Sending) {
        sendTimer_ =
            time_.singleShot(sendTimeoutMs_, this, [this] { abortWith(Abort::SendTimeout); });
    }
}

void ReplyWatch::setReceiveTimeout(std::int64_t ms) {
    receiveTimeoutMs_ = ms;
    if (phase_ == Phase::Receiving) {
        // The armed timer counts with the old length: start over with the new one.
        time_.cancel(receiveTimer_);
        receiveTimer_ = 0;
        armReceiveTimer();
    }
}

void ReplyWatch::cancel() {
    abortWith(Abort::Cancelled);
}

// Only the first sign of progress has an effect; later calls find another phase and return, so the
// phase never moves back.
void ReplyWatch::leaveConnecting() {
    if (phase_ != Phase::Connecting) {
        return;
    }
    time_.cancel(connectTimer_);
    connectTimer_ = 0;
    phase_ = Phase::Sending;
    armSendTimer();
}

// Passing through Sending, even when the answer is the first sign of life, makes sure the connect
// timer is stopped. In Receiving or Done this does nothing.
void ReplyWatch::startReceiving() {
    leaveConnecting();
    if (phase_ == Phase::Sending) {
        phase_ = Phase::Receiving;
        time_.cancel(sendTimer_);
        sendTimer_ = 0;
        armReceiveTimer();
    }
}

void ReplyWatch::onActivity() {
    // An answer may come before the upload is done; from then on the receive time-out runs.
    startReceiving();
    // The test keeps a signal that comes after the finish from arming a timer again.
    if (phase_ == Phase::Receiving) {
        armReceiveTimer();
    }
}

void ReplyWatch::armReceiveTimer() {
    // Activity only moves the deadline: an armed timer looks at the latest activity when it
    // fires and waits out the rest, so a body arriving in many pieces does not make and drop
    // a timer for each.
    lastReceiveActivityMs_ = time_.elapsedMs();
    // A time-out of 0 or less turns the receive limit off and drops a timer that is still armed.
    if (receiveTimeoutMs_ <= 0) {
        time_.cancel(receiveTimer_);
        receiveTimer_ = 0;
        return;
    }
    if (receiveTimer_ == 0 || !time_.isActive(receiveTimer_)) {
        waitForReceiveSilence(receiveTimeoutMs_);
    }
}

// With a time-out of 30000 ms armed at 0 and the last data at 12000, the timer fires at 30000,
// finds 18000 ms of silence and waits another 12000. If nothing arrives by 42000, the reply is
// aborted.
void ReplyWatch::waitForReceiveSilence(std::int64_t delayMs) {
    receiveTimer_ = time_.singleShot(delayMs, this, [this] {
        // This timer is spent; a zero id lets armReceiveTimer start a new one.
        receiveTimer_ = 0;
        const std::int64_t silent = time_.elapsedMs() - lastReceiveActivityMs_;
        if (silent >= receiveTimeoutMs_) {
            abortWith(Abort::ReceiveTimeout);
        } else {
            waitForReceiveSilence(receiveTimeoutMs_ - silent);
        }
    });
}

// The final state is set before the waiter resumes, since its code may query this object at once.
void ReplyWatch::onFinished() {
    finished_ = true;
    phase_ = Phase::Done;
    time_.cancel(connectTimer_);
    time_.cancel(sendTimer_);
    time_.cancel(receiveTimer_);
    connectTimer_ = sendTimer_ = receiveTimer_ = 0;
    resumeHeadWaiter();
}

// The first cause wins, and a finished reply is left alone. The cause is stored before abort(),
// because the finish that follows can resume the waiter, which needs to see it.
void ReplyWatch::abortWith(Abort cause) {
    if (finished_ || abort_ != Abort::None || !reply_) {
        return;
    }
    abort_ = cause;
    reply_->abort();
}

void ReplyWatch::resumeHeadWaiter() {
    if (headWaiter_) {
        // The handle is cleared before resuming, so it is resumed once and the running coroutine
        // may wait again.
        auto waiter = std::exchange(headWaiter_, {});
        waiter.resume();
    }
}

// There is one slot for a waiting coroutine, so only one may wait at a time. If the head is in or
// the reply has finished, it goes on without suspending.
QCoro::Task<void> ReplyWatch::waitForHeadOrFinish() {
    struct Awaiter {
        ReplyWatch* watch;
        bool await_ready() const noexcept { return watch->headReceived_ || watch->finished_; }
        void await_suspend(std::coroutine_handle<> handle) { watch->headWaiter_ = handle; }
        void await_resume() const noexcept {}
    };
    // A named awaiter: GCC 12 mishandles temporaries in co_await.
    Awaiter awaiter{this};
    co_await awaiter;
}

HttpResponse ReplyWatch::head(const HttpRequestOptions& request) const {
    HttpResponse response;
    response.request = request;
    // If the reply object is gone, only the request is filled in and the status stays 0.
    if (!reply_) {
        return response;
    }
    response.url = reply_->url();
    const QVariant status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    response.statusCode = status.isValid() ? status.toInt() : 0;
    for (const auto& pair : reply_->rawHeaderPairs()) {
        response.headers.append({pair.first, pair.second});
    }
    return response;
}

HttpRequestError ReplyWatch::transportFailure(const HttpRequestOptions& request) const {
    const std::int64_t connectMs = connectTimeoutMs_;
    const std::int64_t receiveMs = receiveTimeoutMs_;
    // The recorded cause is looked at first: after an abort by this class Qt reports a cancelled
    // operation, which would hide that a time-out was behind it.
    switch (abort_) {
    case Abort::ConnectTimeout:
        return {
            HttpErrorKind::ConnectionTimeout, request,
            QStringLiteral("The connection took longer than %1 ms and was aborted").arg(connectMs)};
    case Abort::SendTimeout:
        return {HttpErrorKind::SendTimeout, request,
                QStringLiteral("No data could be sent for %1 ms and the request was aborted")
                    .arg(sendTimeoutMs_)};
    case Abort::ReceiveTimeout:
        return {HttpErrorKind::ReceiveTimeout, request,
                QStringLiteral("No data was received for %1 ms and the request was aborted")
                    .arg(receiveMs)};
    case Abort::Cancelled:
        return {HttpErrorKind::Cancelled, request, QStringLiteral("The request was cancelled")};
    case Abort::None:
        break;
    }
    if (!reply_) {
        return {HttpErrorKind::Unknown, request, QStringLiteral("The request was dropped")};
    }
    const QNetworkReply::NetworkError code = reply_->error();
    const QString text = reply_->errorString();
    switch (code) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::BackgroundRequestNotAllowedError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
    case QNetworkReply::UnknownProxyError:
        return {HttpErrorKind::ConnectionError, request, text,
                socketError(text, osWordingOf(code, text))};
    case QNetworkReply::RemoteHostClosedError:
    // The connection broke and the body would not be sent a second time.
    case QNetworkReply::ContentReSendError:
        // The wording tells whether any of the answer had arrived.
        return {HttpErrorKind::Unknown,
                request,
                text,
                {HttpUnderlyingError::Type::HttpProtocol,
                 headReceived_ ? QStringLiteral("Connection closed while receiving data")
                               : QStringLiteral("Connection closed before full header was "
                                                "received"),
                 std::nullopt}};
    case QNetworkReply::TimeoutError:
        return {HttpErrorKind::ReceiveTimeout, request, text};
    // No cause was recorded here, so the reply was aborted by something other than this watch.
    case QNetworkReply::OperationCanceledError:
        return {HttpErrorKind::Cancelled, request, text};
    case QNetworkReply::SslHandshakeFailedError: {
        QString message = text;
        // The certificate errors collected from sslErrors are added in brackets, as in "text
        // (first; second)".
        if (!sslErrors_.isEmpty()) {
            message +=
                QStringLiteral(" (") + sslErrors_.join(QStringLiteral("; ")) + QLatin1Char(')');
        }
        return {HttpErrorKind::Unknown,
                request,
                message,
                {HttpUnderlyingError::Type::TlsHandshake, message, std::nullopt}};
    }
    case QNetworkReply::ProtocolFailure:
    case QNetworkReply::ProtocolUnknownError:
    case QNetworkReply::ProtocolInvalidOperationError:
        return {HttpErrorKind::Unknown,
                request,
                text,
                {HttpUnderlyingError::Type::HttpProtocol, text, std::nullopt}};
    default:
        return {HttpErrorKind::Unknown,
                request,
                text,
                {HttpUnderlyingError::Type::Other, text, std::nullopt}};
    }
}
