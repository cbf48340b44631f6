/*
 * Decides whether a sync is due: reset wins, then the explicit flag, then the comparison of texts.
 */
#include "features/ai_mention/domain/entities/mentionable_keywords_check_result.h"

bool MentionableKeywordsCheckResult::hasChangesSince(const QString& since) const {
    if (reset) {
        return true;
    }
    if (needToSync) {
        return *needToSync;
    }
    if (!latestUpdatedAt) {
        return false;
    }
    return *latestUpdatedAt != since;
}
