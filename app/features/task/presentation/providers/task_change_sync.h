#pragma once

#include "features/task/domain/entities/task.h"
#include "features/task/domain/entities/task_enums.h"

#include <optional>

class Ref;

// The one way a task change reaches the other task views: tasks keep no revision, so the
// signed-in user's list is patched in place and everything else is invalidated (it
// reloads when next watched). Runs synchronously on the caller's Ref.
class TaskChangeSync {
public:
    explicit TaskChangeSync(Ref& ref) : ref_(ref) {}

    // `exceptList` names the caller's own list, which updates itself; a board move passes
    // refreshBoard false since the board already shows it.
    void syncTaskChange(const Task& task, std::optional<TaskScope> exceptList = std::nullopt,
                        bool refreshBoard = true);
    void syncTasksCreated(std::optional<TaskScope> exceptList = std::nullopt);

private:
    Ref& ref_;
};
