/*
 * Fetches the task summary on each build; valueOrThrow() turns a failed result into an exception,
 * which leaves the coroutine in place of a value.
 */
#include "features/task/presentation/providers/task_summary_notifier.h"

#include "features/task/domain/repositories/task_repository.h"
#include "features/task/presentation/providers/task_state_providers.h"

#include <memory>

QCoro::Task<TaskSummary> TaskSummaryNotifier::build(Ref& ref) {
    const std::shared_ptr<TaskRepository> repository = ref.read(taskRepositoryProvider);
    QCoro::Task<Result<TaskSummary>> fetching = repository->getSummary();
    const Result<TaskSummary> result = co_await fetching;
    co_return result.valueOrThrow();
}
