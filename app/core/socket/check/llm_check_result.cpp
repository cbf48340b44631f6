/*
 * Decides whether a list must sync by trying the strongest evidence first.
 */
#include "core/socket/check/llm_check_result.h"

bool listCheckHasChangesSince(bool reset, const std::optional<bool>& needToSync,
                              const std::optional<QDateTime>& latestUpdatedAt,
                              const std::optional<QDateTime>& cursor) {
    if (reset) {
        return true;
    }
    // An explicit false wins even over a newer timestamp.
    if (needToSync) {
        return *needToSync;
    }
    if (!latestUpdatedAt) {
        return false;
    }
    if (!cursor) {
        return true;
    }
    // Equal times mean no change: latest 10:00:00 against cursor 10:00:00 gives false.
    return *latestUpdatedAt > *cursor;
}

bool LlmCheckResult::hasChangesSince(const std::optional<QDateTime>& cursor) const {
    return listCheckHasChangesSince(reset, needToSync, latestUpdatedAt, cursor);
}
