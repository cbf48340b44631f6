#pragma once

#include "http/http_form_data.h"

#include <QList>
#include <QString>
#include <QUrl>
#include <QVariant>

#include <optional>
#include <utility>

namespace faultwick {

// What the capture rules read of a request the HTTP client is about to send.
struct HttpRequestInfo {
    QString method;
    // The full address: base address, path and query resolved.
    QUrl url;
    // In the client's order; a value may be a list (several values) or null (dropped).
    QList<std::pair<QString, QVariant>> headers;
    // No data (invalid QVariant), a QString, a QByteArray, or any other value (sent as JSON).
    QVariant data;
    // A multipart form; takes the place of `data` when present.
    std::optional<HttpFormData> formData;
    // The exchange carries a secret: neither the request's body nor its response's body is
    // recorded (status, address and headers are).
    bool omitBodies = false;
};

} // namespace faultwick
