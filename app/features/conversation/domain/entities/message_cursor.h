#pragma once

#include <QString>

#include <optional>

// Where a conversation's message delta sync resumes: the server's update time
// text of the last synced message, kept as written, and that message's id.
struct MessageCursor {
    QString updatedSince;
    std::optional<QString> sinceId;

    bool operator==(const MessageCursor&) const = default;
};
