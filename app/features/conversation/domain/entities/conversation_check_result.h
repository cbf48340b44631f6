#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// The reply of a conversation-list check.
struct ConversationCheckResult {
    std::optional<QDateTime> latestUpdatedAt;
    std::optional<QString> latestUpdatedAtRaw;
    bool reset = false;
    std::optional<bool> needToSync;

    // reset, then needToSync, then the newest change against the cursor.
    bool hasChangesSince(const std::optional<QDateTime>& cursor) const;

    bool operator==(const ConversationCheckResult&) const = default;
};
