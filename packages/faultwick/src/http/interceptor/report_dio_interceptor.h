#pragma once

#include "http/http_call.h"
#include "http/http_form_data.h"
#include "http/http_request_info.h"
#include "http/http_response_info.h"
#include "http/interceptor/http_error_info.h"

#include <QByteArray>
#include <QCoroTask>
#include <QUrl>
#include <QVariant>

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>

class QNetworkReply;
class QNetworkRequest;
class TimeSource;

namespace faultwick {

class HttpRecorder;

// The error-report link of the application's HTTP client. The client's interceptor chain
// feeds it each request, then that request's response or error; it builds the recorded
// HttpCall (capture rules of HttpCaptureRules) and hands every stage, without waiting, to the
// library's current HTTP recorder (ErrorReport::currentHttpRecorder()).
//
// Contract for the client's adapter (one interceptor per client, UI thread only):
// - Place the link after the links that refuse requests (offline guard) and add headers
//   (token), so it sees the final headers; before the connectivity probe and the retry link.
// - Request hook: `Ticket t = onRequest(info)` just before the request is sent. `info.url` is
//   the full resolved address, `info.headers` the final headers in order, `info.data` the
//   request data (none, a QString, a QByteArray or a JSON-able value) or `info.formData` the
//   multipart form (names, file names, types and sizes; never file contents). requestInfo()
//   builds it from a QNetworkRequest. Keep `t` with the request; a request sent again (a
//   retry) calls onRequest again and gets a new ticket.
// - Then exactly one of: `onResponse(t, info)` for a response the client accepted
//   (responseInfo() builds it from a finished QNetworkReply), or `onError(t, info)` for a
//   transport error, a rejected status (with `info.response`), a time-out or a cancellation
//   (errorInfo() builds it from a finished QNetworkReply; for a reply the adapter aborted on
//   its own time-out, set `kind` to "TimeoutError" and `message` to its own text).
// - The hooks never throw, never wait and never touch the traffic: the adapter passes the
//   request, response or error on unchanged whatever they do. A ticket of 0 (the library was
//   not started when the request was seen) or an unknown ticket is ignored.
// - A request abandoned without response or error should be given to forget(t); at most
//   kMaxPending requests are kept pending, the oldest being forgotten first.
class ReportDioInterceptor {
public:
    using Ticket = std::uint64_t;
    static constexpr std::size_t kMaxPending = 4096;

    // `timeSource` must outlive the interceptor.
    explicit ReportDioInterceptor(const TimeSource& timeSource);
    ~ReportDioInterceptor();
    ReportDioInterceptor(const ReportDioInterceptor&) = delete;
    ReportDioInterceptor& operator=(const ReportDioInterceptor&) = delete;

    // The call's start goes to the current recorder; 0 when the library is not started.
    Ticket onRequest(const HttpRequestInfo& request);
    // Completes the call with the response (status 0 when it has none) and hands the finish
    // to the recorder that received the start.
    void onResponse(Ticket ticket, const HttpResponseInfo& response);
    // Completes the call with the failure (reason: the message, else the kind) and, when the
    // error carries a response, that response and its status; hands it to the recorder that
    // received the start.
    void onError(Ticket ticket, const HttpErrorInfo& error);
    // Drops a pending request without recording anything more of it.
    void forget(Ticket ticket);
    std::size_t pendingCount() const { return pending_.size(); }

    // What the capture rules need of a request about to be sent. A QByteArray `data` whose
    // content type is textual (JSON, text, XML, a urlencoded form) is taken as UTF-8 text, so
    // a body masker can read it; an empty one as no data.
    static HttpRequestInfo requestInfo(const QNetworkRequest& request, const QByteArray& method,
                                       const QVariant& data = {},
                                       std::optional<HttpFormData> formData = std::nullopt);
    // A finished reply and the body the client read from it. Header values that Qt joined
    // with a line break (repeated Set-Cookie headers) are split again.
    static HttpResponseInfo responseInfo(const QNetworkReply& reply, const QByteArray& body);
    // A finished reply that failed: its error text and kind, and its response when the server
    // answered with a status.
    static HttpErrorInfo errorInfo(const QNetworkReply& reply, const QByteArray& body);
    // Body bytes as the capture rules want them: none, UTF-8 text or raw bytes.
    static QVariant bodyData(const QByteArray& bytes, const std::optional<QString>& contentType);

private:
    struct Pending {
        HttpCall call;
        std::shared_ptr<HttpRecorder> recorder;
        // The address as sent, to mask it out of error texts.
        QUrl sentUrl;
        qint64 maxBodyBytes = 0;
        bool omitBodies = false;
        // The start stage; the finish or failure waits for it so it never overtakes it.
        QCoro::Task<void> start;
    };

    std::optional<Pending> take(Ticket ticket);
    static void hand(Pending pending, HttpCall completed, bool failed);
    static HttpPayload responseSide(const Pending& pending, const HttpResponseInfo& response);

    const TimeSource& timeSource_;
    Ticket nextTicket_ = 1;
    std::map<Ticket, Pending> pending_;
};

} // namespace faultwick
