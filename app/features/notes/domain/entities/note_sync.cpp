/*
 * Decides whether a client is behind the server; a latest time equal to the cursor counts as up to
 * date.
 */
#include "features/notes/domain/entities/note_sync.h"

bool NoteCheckResult::hasChangesSince(const std::optional<QDateTime>& since) const {
    if (reset) {
        return true;
    }
    if (needToSync) {
        return *needToSync;
    }
    if (!latestUpdatedAt) {
        return false;
    }
    if (!since) {
        return true;
    }
    return *latestUpdatedAt > *since;
}
