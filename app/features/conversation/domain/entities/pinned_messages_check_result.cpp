/*
 * Decides whether a cached pinned list is stale: a reset or a missing cached time wins, then the
 * server's flag, then the update times.
 */
#include "features/conversation/domain/entities/pinned_messages_check_result.h"

bool PinnedMessagesCheckResult::hasChangesSince(const std::optional<QString>& cachedLatest) const {
    if (reset || !cachedLatest) {
        return true;
    }
    if (needToSync) {
        return *needToSync;
    }
    // Compares text for inequality, not order, so an older server time also counts as a change; no
    // server time counts as unchanged.
    return latestUpdatedAt && *latestUpdatedAt != *cachedLatest;
}
