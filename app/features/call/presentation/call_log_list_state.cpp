/*
 * Builds the next history list state from a copy of the current one, so the original stays
 * untouched.
 */
#include "features/call/presentation/call_log_list_state.h"

#include "utils/common/apply_change.h"

CallLogListState CallLogListState::copyWith(Changes changes) const {
    CallLogListState next = *this;
    applyChange(next.entries, std::move(changes.entries));
    applyChange(next.hasMore, changes.hasMore);
    applyChange(next.nextOffset, changes.nextOffset);
    applyChange(next.isLoadingMore, changes.isLoadingMore);
    // Assigned directly, since applyChange would keep an old error.
    next.loadMoreError = std::move(changes.loadMoreError);
    return next;
}
