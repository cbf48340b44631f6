#include "features/task/presentation/providers/task_board_move_notifier.h"

#include "core/logging/dev_log.h"
#include "features/task/domain/repositories/task_repository.h"
#include "features/task/presentation/providers/task_change_sync.h"
#include "features/task/presentation/providers/task_state_providers.h"
#include "framework/state/provider_container.h"

#include <memory>

namespace {

// The lane of the mine board, when the board shows it; a move never creates one.
TaskBoardLaneNotifier* mineLane(Ref& ref, WorkRequestBoardStatus status) {
    const auto lane = taskBoardLaneProvider(TaskBoardLaneKey{TaskScope::mine, status});
    if (!ref.container().exists(lane)) {
        return nullptr;
    }
    return &ref.container().read(lane);
}

} // namespace

TaskBoardMoveState TaskBoardMoveNotifier::build(Ref&) {
    return {};
}

void TaskBoardMoveNotifier::clearError() {
    if (state().error) {
        setState({.isMoving = state().isMoving});
    }
}

QCoro::Task<void> TaskBoardMoveNotifier::move(Task task, WorkRequestBoardStatus target) {
    if (!task.boardStatus || !task.canMoveTo(target) || state().isMoving) {
        co_return;
    }
    const WorkRequestBoardStatus from = *task.boardStatus;
    setState({.isMoving = true});
    if (TaskBoardLaneNotifier* lane = mineLane(ref(), from)) {
        lane->removeRow(task.id);
    }
    if (TaskBoardLaneNotifier* lane = mineLane(ref(), target)) {
        lane->insertRow(task.movedTo(target));
    }
    const std::shared_ptr<TaskRepository> repository = ref().read(taskRepositoryProvider);
    const LifetimeToken alive = guard();
    QCoro::Task<Result<Task>> sending =
        target == WorkRequestBoardStatus::completed
            ? repository->complete(task.id, std::nullopt)
            : repository->changeStatus(task.id, target, std::nullopt);
    const Result<Task> result = co_await sending;
    if (!alive) {
        co_return;
    }
    const QString wire = WorkRequestBoardStatusApi::apiValue(target);
    if (const auto* failure = result.failure()) {
        if (TaskBoardLaneNotifier* lane = mineLane(ref(), target)) {
            lane->removeRow(task.id);
        }
        if (TaskBoardLaneNotifier* lane = mineLane(ref(), from)) {
            lane->insertRow(task);
        }
        setState({.isMoving = false, .error = failure->message});
        devLogAs<TaskBoardMoveNotifier>(
            QStringLiteral("Task %1 move failed: %2").arg(task.id, failure->message));
        co_return;
    }
    const Task moved = result.success()->data;
    if (TaskBoardLaneNotifier* lane = mineLane(ref(), target)) {
        lane->replaceRow(moved);
    }
    TaskChangeSync(ref()).syncTaskChange(moved, std::nullopt, false);
    setState({.isMoving = false});
    devLogAs<TaskBoardMoveNotifier>(QStringLiteral("Task %1 moved to %2").arg(task.id, wire));
}
