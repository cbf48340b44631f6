#pragma once

#include <QDateTime>

#include <optional>

// The rule of a list check against a strict cursor: a reset always changed it; then a
// need-to-sync decides; then the newest change strictly after the cursor (any, without one).
bool listCheckHasChangesSince(bool reset, const std::optional<bool>& needToSync,
                              const std::optional<QDateTime>& latestUpdatedAt,
                              const std::optional<QDateTime>& cursor);

// The server's answer to "did this list change since the cursor?". The personal AI chats
// and the core memories read their check replies into this one record.
struct LlmCheckResult {
    std::optional<QDateTime> latestUpdatedAt;
    bool reset = false;
    std::optional<bool> needToSync;

    // reset, then needToSync, then the newest change strictly after the cursor.
    bool hasChangesSince(const std::optional<QDateTime>& cursor) const;

    bool operator==(const LlmCheckResult&) const = default;
};
