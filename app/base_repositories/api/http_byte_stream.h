#pragma once

#include "base_repositories/api/http_request_error.h"

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>

#include <coroutine>
#include <optional>

class QNetworkReply;
class ReplyWatch;

// The body of a stream response, read while it arrives:
//
//   while (auto chunk = co_await response.stream->next()) { parse(*chunk); }
//
// next() throws the HttpRequestError that ended the body early (receive time-out,
// cancellation, a broken connection). Dropping the stream aborts the download.
class HttpByteStream : public QObject {
    Q_OBJECT
public:
    // Takes over `reply`, whose head has arrived; `watch` runs its time-outs.
    HttpByteStream(QNetworkReply* reply, ReplyWatch* watch, HttpResponse head);
    ~HttpByteStream() override;

    // The next chunk of the body; nothing once the body is complete.
    QCoro::Task<std::optional<QByteArray>> next();
    // The rest of the body.
    QCoro::Task<QByteArray> readAll();
    // Aborts the download; next() then throws a cancellation.
    void cancel();
    bool isFinished() const { return finished_; }

signals:
    // More of the body arrived or the body ended.
    void progressed();

private:
    void take();
    void onFinished();
    void wake();

    QPointer<QNetworkReply> reply_;
    QPointer<ReplyWatch> watch_;
    HttpResponse head_;
    QList<QByteArray> chunks_;
    bool finished_ = false;
    std::optional<HttpRequestError> error_;
    std::coroutine_handle<> waiter_;
};
