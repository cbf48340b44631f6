#pragma once

#include "base_repositories/api/http_body.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

class CancelToken;

using HttpHeaderList = QList<std::pair<QByteArray, QByteArray>>;

// How the body of a response is delivered.
enum class HttpResponseType {
    Json,   // decoded as JSON when it parses, otherwise kept as text
    Bytes,  // raw bytes only
    Stream, // an HttpByteStream read while it arrives
};

// Everything that describes one request. Interceptors read and change it; a retry sends
// the same options again, so `extra` carries per-request state across attempts.
struct HttpRequestOptions {
    HttpRequestOptions();

    QByteArray method = "GET";
    // Relative to `baseUrl`, or an absolute http(s) address.
    QString path;
    QString baseUrl;
    // Values are sent as text; a list repeats its key.
    QVariantMap queryParameters;
    HttpHeaderList headers;
    HttpBody body;
    QVariantMap extra;
    // Unset: the client's defaults. 0 disables a time-out.
    std::optional<std::int64_t> connectTimeoutMs;
    std::optional<std::int64_t> receiveTimeoutMs;
    // Idle limit while the body goes out; unset or 0: none.
    std::optional<std::int64_t> sendTimeoutMs;
    HttpResponseType responseType = HttpResponseType::Json;
    // Unset: 200-299 are accepted, every other status is a bad response.
    std::function<bool(int)> validateStatus;
    std::shared_ptr<CancelToken> cancelToken;
    // Told the bytes of the body sent so far and the total, while the body goes out.
    std::function<void(qint64 sent, qint64 total)> onSendProgress;
    // Stays the same for copies, so it names the request across retries.
    std::uint64_t id = 0;

    // `extra` key: true when neither body of the exchange may be recorded or logged (the
    // reply carries a secret). Status, address and headers are still recorded.
    static constexpr char suppressBodyLogKey[] = "suppress_body_log";
    bool suppressesBodyLog() const;

    // Base address, path and query resolved.
    QUrl url() const;
    bool acceptsStatus(int status) const;

    // Header names compare without case.
    QByteArray header(QByteArrayView name) const;
    bool hasHeader(QByteArrayView name) const;
    void setHeader(const QByteArray& name, const QByteArray& value);
    void removeHeader(QByteArrayView name);
};

// The address without its query and fragment, for log lines: queries may carry an
// e-mail address, a phone number or a signature.
QString urlForLog(const QUrl& url);
// `text` with the query of every http(s) address in it removed.
QString stripUrlQueries(const QString& text);
// Same scheme, host and port (default ports filled in).
bool isSameOrigin(const QUrl& a, const QUrl& b);
