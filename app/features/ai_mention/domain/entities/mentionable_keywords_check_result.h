#pragma once

#include <QString>

#include <optional>

// A keyword check reply, by HTTP or by socket; the newest update time stays the server's text.
struct MentionableKeywordsCheckResult {
    std::optional<QString> latestUpdatedAt;
    bool reset = false;
    std::optional<bool> needToSync;

    // Compared as text with the cursor's updatedSince: two spellings of one instant count
    // as a change.
    bool hasChangesSince(const QString& since) const;

    bool operator==(const MentionableKeywordsCheckResult&) const = default;
};
