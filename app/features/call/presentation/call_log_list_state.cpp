#include "features/call/presentation/call_log_list_state.h"

CallLogListState CallLogListState::copyWith(Changes changes) const {
    CallLogListState next;
    next.entries = changes.entries ? std::move(*changes.entries) : entries;
    next.hasMore = changes.hasMore.value_or(hasMore);
    next.nextOffset = changes.nextOffset.value_or(nextOffset);
    next.isLoadingMore = changes.isLoadingMore.value_or(isLoadingMore);
    next.loadMoreError = std::move(changes.loadMoreError);
    return next;
}
