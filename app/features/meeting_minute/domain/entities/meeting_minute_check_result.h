#pragma once

#include <QDateTime>

#include <optional>

// Whether the company's minutes changed: the check endpoint's or the whisper reply's answer.
struct MeetingMinuteCheckResult {
    // The newest change the server knows; nothing when absent or unparsable.
    std::optional<QDateTime> latestUpdatedAt;
    // The server asks for a reload from scratch.
    bool reset = false;
    // Carried, never consulted by the list.
    std::optional<bool> needToSync;

    bool operator==(const MeetingMinuteCheckResult&) const = default;
};
