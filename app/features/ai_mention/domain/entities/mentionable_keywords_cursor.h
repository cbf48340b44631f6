#pragma once

#include <QString>

// Where the next keyword delta sync starts: the server's own update time text (never
// reparsed) and a keyword id (may be empty).
struct MentionableKeywordsCursor {
    QString updatedSince;
    QString sinceId;

    bool operator==(const MentionableKeywordsCursor&) const = default;
};
