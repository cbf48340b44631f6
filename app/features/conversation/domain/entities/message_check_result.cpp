/*
 * Decides whether a conversation's messages changed since the cursor.
 */
#include "features/conversation/domain/entities/message_check_result.h"

bool messageCheckHasChangesSince(const MessageCheckResult& result,
                                 const std::optional<QDateTime>& cursorTime) {
    // A missing needToSync and a false one act alike: both go on to the time comparison.
    if (result.check.reset || result.check.needToSync.value_or(false)) {
        return true;
    }
    const QDateTime& latest = result.check.latestUpdatedAt;
    if (!latest.isValid()) {
        return false;
    }
    return !cursorTime || !cursorTime->isValid() || latest > *cursorTime;
}
