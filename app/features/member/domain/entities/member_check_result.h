#pragma once

#include <QString>

#include <optional>

struct SocketCheckResult;

// The roster freshness check's answer, from HTTP and from the socket alike.
struct MemberCheckResult {
    // The server's newest roster change; the next sync cursor. Never the empty text.
    std::optional<QString> latestUpdatedAt;
    bool needToSync = false;
    bool reset = false;

    // A reply the socket family read: an absent verdict is false, an empty time none.
    static MemberCheckResult fromSocketCheck(const SocketCheckResult& check);

    bool operator==(const MemberCheckResult&) const = default;
};
