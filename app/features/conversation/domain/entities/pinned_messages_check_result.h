#pragma once

#include <QString>

#include <optional>

// The pinned list's check reply; the newest update time stays the server's text.
struct PinnedMessagesCheckResult {
    std::optional<QString> latestUpdatedAt;
    bool reset = false;
    std::optional<bool> needToSync;

    // Unlike messages, a need-to-sync of false is followed: the list is unchanged.
    bool hasChangesSince(const std::optional<QString>& cachedLatest) const;

    bool operator==(const PinnedMessagesCheckResult&) const = default;
};
