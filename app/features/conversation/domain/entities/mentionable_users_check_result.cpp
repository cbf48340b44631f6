/*
 * Decides whether the mentionable users need a sync.
 */
#include "features/conversation/domain/entities/mentionable_users_check_result.h"

bool MentionableUsersCheckResult::hasChangesSince(const QString& updatedSince) const {
    if (reset) {
        return true;
    }
    if (needToSync) {
        return *needToSync;
    }
    // Any difference counts, even an earlier time or the same instant written differently.
    return latestUpdatedAt && *latestUpdatedAt != updatedSince;
}
