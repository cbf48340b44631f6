#include "features/task/presentation/providers/task_board_lane.h"

#include "utils/common/apply_change.h"

TaskBoardLane TaskBoardLane::copyWith(const TaskBoardLaneChanges& c) const {
    TaskBoardLane next = *this;
    applyChange(next.rows, c.rows);
    applyChange(next.meta, c.meta);
    applyChange(next.isLoadingMore, c.isLoadingMore);
    return next;
}
