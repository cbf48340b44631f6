#include "features/task/presentation/providers/task_detail_notifier.h"

#include "core/logging/dev_log.h"
#include "features/task/domain/repositories/task_repository.h"
#include "features/task/presentation/providers/task_change_sync.h"
#include "features/task/presentation/providers/task_state_providers.h"

#include <memory>

TaskDetailState TaskDetailState::copyWith(const TaskDetailStateChanges& c) const {
    TaskDetailState next = *this;
    next.proofNote = c.proofNote.value_or(proofNote);
    next.rejectRemark = c.rejectRemark.value_or(rejectRemark);
    next.isBusy = c.isBusy.value_or(isBusy);
    next.error = c.error;
    return next;
}

TaskDetailState TaskDetailNotifier::build(Ref&) {
    return {};
}

void TaskDetailNotifier::setProofNote(const QString& text) {
    setState(state().copyWith({.proofNote = text}));
}

void TaskDetailNotifier::setRejectRemark(const QString& text) {
    setState(state().copyWith({.rejectRemark = text}));
}

void TaskDetailNotifier::clearError() {
    if (state().error) {
        setState(state().copyWith({}));
    }
}

QCoro::Task<std::optional<QString>> TaskDetailNotifier::runAction(QString label, Request request,
                                                                  bool keepsError) {
    if (state().isBusy) {
        co_return std::nullopt;
    }
    setState(state().copyWith({.isBusy = true}));
    // The notifier may be gone when the answer comes: the log line must not reach into it.
    const QString taskId = taskId_;
    const LifetimeToken alive = guard();
    QCoro::Task<Result<Task>> sending = request();
    const Result<Task> result = co_await sending;
    const std::optional<QString> error = result.error();
    devLogAs<TaskDetailNotifier>(
        QStringLiteral("Task %1 %2 %3")
            .arg(taskId, label,
                 error ? QStringLiteral("failed: ") + *error : QStringLiteral("ok")));
    if (!alive) {
        co_return error;
    }
    if (const auto* success = result.success()) {
        TaskChangeSync(ref()).syncTaskChange(success->data);
    }
    setState(state().copyWith({.isBusy = false, .error = keepsError ? error : std::nullopt}));
    co_return error;
}

QCoro::Task<std::optional<QString>> TaskDetailNotifier::complete(Task task,
                                                                 std::optional<QString> userId) {
    const std::shared_ptr<TaskRepository> repository = ref().read(taskRepositoryProvider);
    if (task.canBeForceCompletedBy(userId)) {
        QCoro::Task<std::optional<QString>> running = runAction(
            QStringLiteral("force-complete"),
            [repository, id = task.id] { return repository->forceComplete(id); }, true);
        co_return co_await running;
    }
    std::optional<QString> note;
    if (task.needsProofFrom(userId)) {
        note = state().proofNote.trimmed();
    }
    QCoro::Task<std::optional<QString>> running = runAction(
        QStringLiteral("complete"),
        [repository, id = task.id, note] { return repository->complete(id, note); }, true);
    co_return co_await running;
}

QCoro::Task<std::optional<QString>> TaskDetailNotifier::markOngoing() {
    const std::shared_ptr<TaskRepository> repository = ref().read(taskRepositoryProvider);
    QCoro::Task<std::optional<QString>> running = runAction(
        QStringLiteral("ongoing"),
        [repository, id = taskId_] {
            return repository->changeStatus(id, WorkRequestBoardStatus::ongoing, std::nullopt);
        },
        true);
    co_return co_await running;
}

QCoro::Task<TaskRejectOutcome> TaskDetailNotifier::reject() {
    if (state().isBusy) {
        co_return TaskRejectOutcome{};
    }
    const std::shared_ptr<TaskRepository> repository = ref().read(taskRepositoryProvider);
    const QString remark = state().rejectRemark.trimmed();
    QCoro::Task<std::optional<QString>> running = runAction(
        QStringLiteral("reject"),
        [repository, id = taskId_, remark] {
            return repository->changeStatus(id, WorkRequestBoardStatus::rejected, remark);
        },
        false);
    const std::optional<QString> error = co_await running;
    co_return TaskRejectOutcome{error, !error};
}

void TaskDetailNotifier::refreshTaskAndQueues() {
    ref().invalidate(taskByIdProvider(taskId_));
    TaskChangeSync(ref()).syncTasksCreated();
}
