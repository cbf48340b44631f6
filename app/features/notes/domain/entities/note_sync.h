#pragma once

#include "features/notes/domain/entities/note.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// A note check reply: whether the client is behind.
struct NoteCheckResult {
    std::optional<QDateTime> latestUpdatedAt;
    bool reset = false;
    // The server's own verdict; absent when it gave none.
    std::optional<bool> needToSync;

    // Reset wins, then the server's verdict, then the times (no cursor means behind).
    bool hasChangesSince(const std::optional<QDateTime>& since) const;

    bool operator==(const NoteCheckResult&) const = default;
};

// A note sync reply.
struct NoteSyncResult {
    QList<Note> notes;
    QStringList deletedIds;
    bool reset = false;
    // The next cursor: the "updated_at" text, as sent, of the reply's newest row.
    std::optional<QString> updatedAt;
};
