#pragma once

#include <QString>

// Where a conversation list's delta sync resumes: the server's update time text
// and the id of the conversation at that time.
struct ConversationCursor {
    QString updatedSince;
    QString sinceId;

    bool operator==(const ConversationCursor&) const = default;
};
