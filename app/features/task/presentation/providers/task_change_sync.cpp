#include "features/task/presentation/providers/task_change_sync.h"

#include "features/task/presentation/providers/task_state_providers.h"
#include "framework/state/provider_container.h"

void TaskChangeSync::syncTaskChange(const Task& task, std::optional<TaskScope> exceptList,
                                    bool refreshBoard) {
    ProviderContainer& container = ref_.container();
    const auto mine = taskListNotifierProvider(TaskScope::mine);
    // Patched only when it exists: reading it otherwise would create it and load it.
    if (exceptList != TaskScope::mine && container.exists(mine)) {
        container.read(mine).applyRowChange(task);
    }
    if (exceptList != TaskScope::createdByMe) {
        container.invalidate(taskListNotifierProvider(TaskScope::createdByMe));
    }
    container.invalidate(taskSummaryProvider);
    container.invalidate(taskByIdProvider(task.id));
    if (refreshBoard) {
        container.invalidate(taskBoardLaneProvider);
    }
}

void TaskChangeSync::syncTasksCreated(std::optional<TaskScope> exceptList) {
    ProviderContainer& container = ref_.container();
    for (const TaskScope scope : {TaskScope::mine, TaskScope::createdByMe}) {
        if (exceptList != scope) {
            container.invalidate(taskListNotifierProvider(scope));
        }
    }
    container.invalidate(taskSummaryProvider);
    container.invalidate(taskBoardLaneProvider);
}
