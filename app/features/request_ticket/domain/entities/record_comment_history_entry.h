#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// One change in a thread; a thread's history names the comment of each entry.
struct RecordCommentHistoryEntry {
    QString commentId;
    // The content after the change.
    std::optional<QString> contentAfter;
    QString actorName;
    std::optional<QString> actorProfile;
    // The change deleted the comment.
    bool isDeletion = false;
    // Local time; the reading time when the server sent none.
    QDateTime createdAt;

    bool operator==(const RecordCommentHistoryEntry&) const = default;
};
