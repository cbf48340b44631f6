#pragma once

#include "base_repositories/api/http_request_error.h"
#include "framework/async/time_source.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <coroutine>
#include <cstdint>
#include <memory>

class CancelToken;
class QNetworkReply;

// Runs the time-outs and the cancellation of one QNetworkReply on a TimeSource, and
// turns the way the reply ended into a request error. Lives as a child of the reply.
//
// The connect time-out runs until the first sign that the request is on its way (bytes
// uploaded, the request sent, TLS up, or any answer); the send time-out, when set, is an
// idle time-out while the body goes out that restarts with every chunk sent;
// the receive time-out is an idle time-out that starts when the whole request has been
// sent (or the answer begins) and restarts with every chunk of the answer.
class ReplyWatch : public QObject {
public:
    enum class Abort { None, ConnectTimeout, SendTimeout, ReceiveTimeout, Cancelled };

    // `uploadsBody`: the reply sends a body, whose upload progress tells when the whole
    // request is out (Qt reports "request sent" with the first chunk of a body).
    ReplyWatch(QNetworkReply* reply, TimeSource& time, std::int64_t connectTimeoutMs,
               std::int64_t receiveTimeoutMs, std::shared_ptr<CancelToken> cancelToken,
               bool uploadsBody);
    ~ReplyWatch() override;

    // Replaces the receive time-out (re-armed at once while receiving).
    void setReceiveTimeout(std::int64_t ms);
    // 0 (the default): the upload of a body has no time-out.
    void setSendTimeout(std::int64_t ms);

    Abort abortCause() const { return abort_; }
    bool headReceived() const { return headReceived_; }
    bool isFinished() const { return finished_; }
    // Aborts the reply as cancelled.
    void cancel();

    // Resumes when the status line has arrived or the reply has finished.
    QCoro::Task<void> waitForHeadOrFinish();

    // The response head as far as it arrived (status 0 when none).
    HttpResponse head(const HttpRequestOptions& request) const;
    // The request error for a reply that ended with a transport fault.
    HttpRequestError transportFailure(const HttpRequestOptions& request) const;

private:
    enum class Phase { Connecting, Sending, Receiving, Done };

    void leaveConnecting();
    void startReceiving();
    void onActivity();
    void onFinished();
    void abortWith(Abort cause);
    void armReceiveTimer();
    void waitForReceiveSilence(std::int64_t delayMs);
    void armSendTimer();
    void resumeHeadWaiter();

    QPointer<QNetworkReply> reply_;
    TimeSource& time_;
    std::int64_t connectTimeoutMs_;
    std::int64_t receiveTimeoutMs_;
    std::int64_t sendTimeoutMs_ = 0;
    std::shared_ptr<CancelToken> cancelToken_;
    Phase phase_ = Phase::Connecting;
    Abort abort_ = Abort::None;
    bool headReceived_ = false;
    bool finished_ = false;
    TimeSource::TimerId connectTimer_ = 0;
    TimeSource::TimerId receiveTimer_ = 0;
    // When the body last moved (TimeSource::elapsedMs).
    std::int64_t lastReceiveActivityMs_ = 0;
    TimeSource::TimerId sendTimer_ = 0;
    QStringList sslErrors_;
    std::coroutine_handle<> headWaiter_;
};
