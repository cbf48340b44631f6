#pragma once

#include <QDateTime>

#include <optional>

// The server's answer to "did this core memory list change since the cursor?".
struct CoreMemoryCheckResult {
    std::optional<QDateTime> latestUpdatedAt;
    bool reset = false;
    std::optional<bool> needToSync;

    // reset, then needToSync, then the newest change against the cursor.
    bool hasChangesSince(const std::optional<QDateTime>& cursor) const;

    bool operator==(const CoreMemoryCheckResult&) const = default;
};
