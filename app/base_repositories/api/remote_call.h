#pragma once

#include "base_repositories/api/http_response.h"
#include "core/logging/dev_log.h"
#include "core/types/result.h"

#include <QCoroTask>
#include <QString>

#include <concepts>
#include <functional>
#include <type_traits>
#include <utility>

// One backend call, handled once: send, check the status, read the reply, log under the
// caller's class, and turn whatever was thrown into ExceptionHandler's text. A call only
// says how to send and how to read.

// The statuses a call accepts, by name.
bool statusOk(int status);                   // 200
bool statusOkOrCreated(int status);          // 200, 201
bool statusOkCreatedOrNoContent(int status); // 200, 201, 204
bool statusSuccessful(int status);           // any 2xx
bool anyStatus(int status);                  // the read decides

// How a call's outcome reads in its class's log. In a line, {call} is the call's name,
// {status} the refused status, {message} the user's text (ExceptionHandler's, or the
// refusal's), {error} the caught error's own text and {trace} the stack that caught it; a
// null line is not written. A data source
// keeps one of these (or a few).
struct RemoteCallLog {
    DevLogger log;
    const char* refused = "Error {call}: status {status}";
    const char* caught = "Error {call}: {error}";
    // A second line after a caught one.
    const char* caughtDetail = nullptr;
    const char* succeeded = nullptr;
    // A caught failure keeps the error beside its text (callers tell a fault kind by it).
    bool keepsError = true;
};

// What a refused reply tells the user: a fixed text (a key the screens translate) or one
// read from the reply.
class Refusal {
public:
    Refusal(const char* text) : Refusal(QString::fromLatin1(text)) {}
    Refusal(QString text) : read_([text = std::move(text)](const HttpResponse&) { return text; }) {}
    template <class Read>
    requires std::is_invocable_r_v<QString, Read, const HttpResponse&> &&
        (!std::is_convertible_v<Read, QString>)Refusal(Read read)
        : read_(std::move(read)) {}

    QString textFor(const HttpResponse& response) const { return read_(response); }

private:
    std::function<QString(const HttpResponse&)> read_;
};

// Thrown by a call's read when the body is refused the way a status is: the call fails
// with `text`, logged with the call's refused line or with `line` when one is given.
struct RefusedReply {
    QString text;
    const char* line = nullptr;
};

// For the calls remoteCall cannot express (streams, several requests, a read that awaits):
// the failure of the error being handled in a catch block, logged with `log.caught`.
Failure caughtFailure(const RemoteCallLog& log, const QString& what);
// The failure of a refused status, logged with `log.refused`.
Failure refusedFailure(const RemoteCallLog& log, const QString& what, int status, QString text,
                       const char* line = nullptr);
// The `log.succeeded` line, if there is one.
void logSucceeded(const RemoteCallLog& log, const QString& what);

using RemoteSend = std::function<QCoro::Task<HttpResponse>()>;
template <class T> using RemoteRead = std::function<T(const HttpResponse&)>;

// Sends, accepts the reply's status or fails with `refused`, and reads the value.
template <class T>
QCoro::Task<Result<T>> remoteCall(RemoteCallLog log, QString what, RemoteSend send,
                                  bool (*accepts)(int), Refusal refused, RemoteRead<T> read) {
    try {
        QCoro::Task<HttpResponse> request = send();
        const HttpResponse response = co_await request;
        if (!accepts(response.statusCode)) {
            co_return refusedFailure(log, what, response.statusCode, refused.textFor(response));
        }
        try {
            if constexpr (std::is_void_v<T>) {
                read(response);
                logSucceeded(log, what);
                co_return Success<void>{};
            } else {
                T value = read(response);
                logSucceeded(log, what);
                co_return Success<T>{std::move(value)};
            }
        } catch (const RefusedReply& refusal) {
            co_return refusedFailure(log, what, response.statusCode, refusal.text, refusal.line);
        }
    } catch (...) {
        co_return caughtFailure(log, what);
    }
}

// A call whose reply carries nothing to read.
inline void readNothing(const HttpResponse&) {
}
