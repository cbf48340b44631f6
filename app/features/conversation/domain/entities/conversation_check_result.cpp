/*
 * Passes the reply's fields to the shared list-check rule, which makes the actual decision.
 */
#include "features/conversation/domain/entities/conversation_check_result.h"

#include "core/socket/check/llm_check_result.h"

bool ConversationCheckResult::hasChangesSince(const std::optional<QDateTime>& cursor) const {
    return listCheckHasChangesSince(reset, needToSync, latestUpdatedAt, cursor);
}
