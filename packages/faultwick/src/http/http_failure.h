#pragma once

#include <QString>

#include <optional>

namespace faultwick {

// The transport failure of an HTTP call.
struct HttpFailure {
    QString reason;
    // Where the HTTP client raised it, when known.
    std::optional<QString> stackTrace;

    bool operator==(const HttpFailure& other) const = default;
};

} // namespace faultwick
