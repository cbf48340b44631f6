#pragma once

#include <QString>

#include <optional>

// The server's answer to an originate request: the PBX call id of the new call and/or a
// SIP address the client dials itself. At least one is present.
struct OriginatedCall {
    std::optional<QString> callId;
    std::optional<QString> dialUri;

    bool operator==(const OriginatedCall&) const = default;
};
