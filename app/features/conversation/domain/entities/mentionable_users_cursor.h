#pragma once

#include <QString>

// Where a conversation's mentionable-users delta sync resumes: the server's update
// time text and a user id (may be empty).
struct MentionableUsersCursor {
    QString updatedSince;
    QString sinceId;

    bool operator==(const MentionableUsersCursor&) const = default;
};
