/*
 * Copies the whole state, then lays the given changes over the copy, so an edit naming one field
 * carries the others along.
 */
#include "features/task/presentation/providers/task_list_state.h"

#include "utils/common/apply_change.h"

TaskListState TaskListState::copyWith(const TaskListStateChanges& c) const {
    TaskListState next = *this;
    applyChange(next.tasks, c.tasks);
    applyChange(next.meta, c.meta);
    applyChange(next.isLoadingMore, c.isLoadingMore);
    applyChange(next.loadMoreError, c.loadMoreError, c.clearLoadMoreError);
    applyChange(next.leavingIds, c.leavingIds);
    return next;
}
