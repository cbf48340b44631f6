#pragma once

#include "http/http_call.h"
#include "http/http_request_info.h"
#include "http/http_response_info.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

namespace faultwick {

// Turns what the HTTP client holds into recorded values. Pure functions: each returns a new
// value. Bodies are kept up to `maxBodyBytes` bytes (0: no limit); a longer body keeps its
// first bytes (cut on a UTF-8 boundary for text), `truncated` set, while the payload's `size`
// still reports the whole length.
class HttpCaptureRules {
public:
    // The label every call carries in `client`.
    static QString clientLabel();
    static constexpr qint64 kDefaultMaxBodyBytes = 1024 * 1024;
    // The value that replaces a redacted header value or a masked query value.
    static QString redactedValue();

    // The call when the request is seen at `now`: in flight, with its request side. The
    // values of sensitive query parameters (see isSensitiveQueryKey) are masked in `url`.
    static HttpCall toStartCall(const HttpRequestInfo& request, const QDateTime& now,
                                qint64 maxBodyBytes = kDefaultMaxBodyBytes);

    static HttpPayload requestPayload(const HttpRequestInfo& request,
                                      qint64 maxBodyBytes = kDefaultMaxBodyBytes);
    static HttpPayload responsePayload(const HttpResponseInfo& response,
                                       qint64 maxBodyBytes = kDefaultMaxBodyBytes);

    // No body for no data; a form as "application/x-form-data+meta" JSON (names, file names,
    // types and sizes, never file contents); text as UTF-8 and bytes as binary with the
    // request's content type; anything else as compact JSON "application/json", or its text
    // form "text/plain" when it cannot be encoded.
    static std::optional<HttpBody> serializeRequestBody(const HttpRequestInfo& request,
                                                        qint64 maxBodyBytes = kDefaultMaxBodyBytes);
    // As for requests, but decoded JSON keeps the response's own content type.
    static std::optional<HttpBody>
    serializeResponseBody(const HttpResponseInfo& response,
                          qint64 maxBodyBytes = kDefaultMaxBodyBytes);

    static HttpBody utf8Body(const QString& text, const std::optional<QString>& contentType,
                             qint64 maxBodyBytes = kDefaultMaxBodyBytes);

    // Lists become their elements' text forms, null values drop the header, anything else
    // becomes one text. Names stay as spelled.
    static HttpHeaders normaliseHeaders(const QList<std::pair<QString, QVariant>>& headers);

    // The first value of the first header named "content-type" in any case.
    static std::optional<QString> contentTypeOf(const HttpHeaders& headers);

    // A query parameter is sensitive when one of the words of its name (split at "-", "_"
    // and ".", any case) is token, password, secret, key, apikey, credential, otp, verifier,
    // signature or sig: access_token, X-Amz-Signature, api_key, code_verifier.
    static bool isSensitiveQueryKey(const QString& name);
    // `url` with the values of sensitive query parameters replaced; unchanged without any.
    static QUrl maskQuery(const QUrl& url);

    // The side with the values of headers named in `denyList` (any case) replaced, one
    // replacement per value; body, content type and size untouched. An empty list changes
    // nothing.
    static HttpPayload redactHeaders(const HttpPayload& payload, const QStringList& denyList);
    static HttpCall redactCall(const HttpCall& call, const QStringList& requestDenyList,
                               const QStringList& responseDenyList);
};

} // namespace faultwick
