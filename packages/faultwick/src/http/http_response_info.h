#pragma once

#include "http/http_payload.h"

#include <QVariant>

#include <optional>

namespace faultwick {

// What the capture rules read of a response.
struct HttpResponseInfo {
    HttpHeaders headers;
    // No data (invalid QVariant), a QString, a QByteArray, or decoded JSON / any other value.
    QVariant data;
    std::optional<int> statusCode;
};

} // namespace faultwick
