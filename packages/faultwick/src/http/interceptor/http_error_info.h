#pragma once

#include "http/http_response_info.h"

#include <QString>

#include <optional>

namespace faultwick {

// What the application's HTTP client tells of a request that failed.
struct HttpErrorInfo {
    // The client's error text; when empty, `kind` stands in for it.
    QString message;
    // The name of the error's kind as the client reports it ("TimeoutError",
    // "ConnectionRefusedError", "OperationCanceledError", ...).
    QString kind;
    // Where the client raised it, when known.
    std::optional<QString> stackTrace;
    // The response, when the failure came with one (a status the client rejected).
    std::optional<HttpResponseInfo> response;
};

} // namespace faultwick
