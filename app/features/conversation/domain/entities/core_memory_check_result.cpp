/*
 * Decides whether a check reply calls for a sync.
 */
#include "features/conversation/domain/entities/core_memory_check_result.h"

bool CoreMemoryCheckResult::hasChangesSince(const std::optional<QDateTime>& cursor) const {
    if (reset) {
        return true;
    }
    // An explicit false ends the decision here, even if latestUpdatedAt is later than the cursor.
    if (needToSync) {
        return *needToSync;
    }
    if (!latestUpdatedAt) {
        return false;
    }
    if (!cursor) {
        return true;
    }
    return *latestUpdatedAt > *cursor;
}
