#include "core/socket/check/llm_check_result.h"

bool LlmCheckResult::hasChangesSince(const std::optional<QDateTime>& cursor) const {
    if (reset) {
        return true;
    }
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
