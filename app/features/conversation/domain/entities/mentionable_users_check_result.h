#pragma once

#include <QString>

#include <optional>

// The mentionable users' check reply; the newest update time stays the server's text.
struct MentionableUsersCheckResult {
    std::optional<QString> latestUpdatedAt;
    bool reset = false;
    std::optional<bool> needToSync;

    // Compared as text with the cursor's updatedSince.
    bool hasChangesSince(const QString& updatedSince) const;

    bool operator==(const MentionableUsersCheckResult&) const = default;
};
