#pragma once

#include "http/http_body.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace faultwick {

// Header name (as the client spells it) to its values, in the order the client reports them.
using HttpHeaders = QList<std::pair<QString, QStringList>>;

// One side of a recorded HTTP exchange.
struct HttpPayload {
    std::optional<QString> contentType;
    // Length in bytes of the body as captured (before any later masking or truncation).
    qint64 size = 0;
    HttpHeaders headers;
    std::optional<HttpBody> body;

    bool operator==(const HttpPayload& other) const = default;
};

} // namespace faultwick
