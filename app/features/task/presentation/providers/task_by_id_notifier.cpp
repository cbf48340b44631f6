#include "features/task/presentation/providers/task_by_id_notifier.h"

#include "features/task/domain/repositories/task_repository.h"
#include "features/task/presentation/providers/task_state_providers.h"

#include <memory>

QCoro::Task<Task> TaskByIdNotifier::build(Ref& ref) {
    const std::shared_ptr<TaskRepository> repository = ref.read(taskRepositoryProvider);
    QCoro::Task<Result<Task>> fetching = repository->getTask(taskId_);
    const Result<Task> result = co_await fetching;
    co_return result.valueOrThrow();
}
