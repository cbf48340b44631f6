#pragma once

#include "base_repositories/api/http_request_options.h"

#include <QByteArray>
#include <QJsonValue>
#include <QUrl>

#include <memory>

class HttpByteStream;

// A response the client accepted (or, inside a request error, the one it refused).
struct HttpResponse {
    // The options as the caller sent them (a retry resends these).
    HttpRequestOptions request;
    // The address that answered, after redirects.
    QUrl url;
    int statusCode = 0;
    HttpHeaderList headers;
    // Json responses: the decoded body (text when it is not JSON, null when empty).
    QJsonValue data;
    // Json and Bytes responses: the raw body.
    QByteArray body;
    // Stream responses: the body, read while it arrives.
    std::shared_ptr<HttpByteStream> stream;

    QByteArray header(QByteArrayView name) const;
    // The body as text for logs: JSON compact, anything else as received.
    QString bodyText() const;
};
