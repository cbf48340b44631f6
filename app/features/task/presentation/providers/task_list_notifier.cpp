/*
 * Loads one scope's task list page by page and keeps its rows in step with changed tasks. build()
 * fetches page 1 of the applied query and loadMore() adds the following pages. Edits to a loaded
 * list copy the current state, change the copy and hand it to publish(). Two values guard work
 * that resumes after a co_await: a lifetime token and buildGeneration_, which tells a late page
 * that its list has been replaced.
 */
#include "features/task/presentation/providers/task_list_notifier.h"

#include "core/logging/dev_log.h"
#include "core/types/api_message_exception.h"
#include "features/task/domain/repositories/task_repository.h"
#include "features/task/presentation/providers/task_change_sync.h"
#include "features/task/presentation/providers/task_state_providers.h"
#include "framework/state/async_value_patch.h"

#include <memory>

QCoro::Task<TaskListState> TaskListNotifier::build(Ref& ref) {
    ++buildGeneration_;
    // Disposal counts as well as building. If a page is asked for in generation 1, disposal makes
    // it 2 and the next build 3, so the late page matches neither.
    ref.onDispose([this] { ++buildGeneration_; });
    // Watched, so a changed query runs build() again; the repository below is only read.
    const TaskQuery query = ref.watch(taskQueryProvider(scope_));
    const std::shared_ptr<TaskRepository> repository = ref.read(taskRepositoryProvider);
    QCoro::Task<Result<PaginatedTasks>> fetching = repository->getTasks(query.atPage(1));
    const Result<PaginatedTasks> result = co_await fetching;
    if (const auto* failure = result.failure()) {
        throw ApiMessageException(failure->message);
    }
    TaskListState loaded;
    loaded.tasks = TaskRows(result.success()->data.items);
    loaded.meta = result.success()->data.meta;
    co_return loaded;
}

void TaskListNotifier::publish(TaskListState next) {
    setState(patchedAsyncValue(state(), std::move(next)));
}

QCoro::Task<void> TaskListNotifier::loadMore() {
    // A reload in flight brings page 1 of its own query next.
    if (!state().hasValue() || state().isLoading() || state().value().isLoadingMore ||
        !state().value().meta.hasNextPage()) {
        co_return;
    }
    // With currentPage at 2 this asks for page 3.
    const int page = int(state().value().meta.currentPage) + 1;
    // Published before the first suspension, so a second call made while this one waits returns at
    // the isLoadingMore test.
    publish(state().value().copyWith({.isLoadingMore = true, .clearLoadMoreError = true}));
    const TaskQuery query = ref().read(taskQueryProvider(scope_)).atPage(page);
    const std::shared_ptr<TaskRepository> repository = ref().read(taskRepositoryProvider);
    const LifetimeToken alive = guard();
    const std::uint64_t askedIn = buildGeneration_;
    QCoro::Task<Result<PaginatedTasks>> fetching = repository->getTasks(query);
    const Result<PaginatedTasks> result = co_await fetching;
    // The token is tested first, so no member is read once it has lapsed.
    if (!alive || askedIn != buildGeneration_ || !state().hasValue()) {
        co_return;
    }
    // The state is read again after the wait, so rows replaced or removed during the fetch stay
    // that way.
    TaskListState next = state().value();
    next.isLoadingMore = false;
    if (const auto* failure = result.failure()) {
        // Rows and meta keep their old values here, so another loadMore() asks for the same page.
        next.loadMoreError = failure->message;
        publish(std::move(next));
        devLogAs<TaskListNotifier>(QStringLiteral("Load more failed: ") + failure->message);
        co_return;
    }
    const PaginatedTasks& fetched = result.success()->data;
    // Pages of a list that shifts while tasks move repeat rows; one row per id keeps
    // removeRow and the row keys sound.
    next.tasks.appendNew(fetched.items);
    next.meta = fetched.meta;
    publish(std::move(next));
    devLogAs<TaskListNotifier>(
        QStringLiteral("Page %1 appended: %2 rows").arg(page).arg(fetched.items.size()));
}

void TaskListNotifier::clearLoadMoreError() {
    if (state().hasValue() && state().value().loadMoreError) {
        publish(state().value().copyWith({.clearLoadMoreError = true}));
    }
}

void TaskListNotifier::replaceRow(const Task& task) {
    if (!state().hasValue()) {
        return;
    }
    TaskListState next = state().value();
    // Publishes only when a row had this id; a task the list does not hold causes no state change.
    if (next.tasks.replace(task)) {
        publish(std::move(next));
    }
}

void TaskListNotifier::removeRow(const QString& taskId) {
    if (!state().hasValue()) {
        return;
    }
    TaskListState next = state().value();
    // Both removals run before the test. Joined in one || expression, a removed row would leave
    // its id behind in leavingIds.
    const qsizetype removed = next.tasks.removeId(taskId);
    const bool wasLeaving = next.leavingIds.remove(taskId);
    if (removed > 0 || wasLeaving) {
        publish(std::move(next));
    }
}

void TaskListNotifier::applyRowChange(const Task& task) {
    if (!state().hasValue()) {
        return;
    }
    TaskListState next = state().value();
    if (!next.tasks.replace(task)) {
        return;
    }
    const TaskQuery& query = ref().read(taskQueryProvider(scope_));
    // The row stays in the list and only its id is marked; removeRow() later clears both. A query
    // without a board status marks nothing.
    if (query.boardStatus && task.boardStatus != query.boardStatus) {
        next.leavingIds.insert(task.id);
    }
    publish(std::move(next));
}

// The id is taken by value because the coroutine uses it again after the wait, when a caller's
// string may be gone.
QCoro::Task<std::optional<QString>> TaskListNotifier::complete(QString taskId) {
    const std::shared_ptr<TaskRepository> repository = ref().read(taskRepositoryProvider);
    const LifetimeToken alive = guard();
    QCoro::Task<Result<Task>> completing = repository->complete(taskId, std::nullopt);
    const Result<Task> result = co_await completing;
    // Handled before the token is tested: it needs only the result, so the caller gets the message
    // even if the notifier has gone.
    if (const auto* failure = result.failure()) {
        devLogAs<TaskListNotifier>(QStringLiteral("Complete failed: ") + failure->message);
        co_return failure->message;
    }
    if (!alive) {
        co_return std::nullopt;
    }
    const Task completed = result.success()->data;
    TaskChangeSync(ref()).syncTaskChange(completed, scope_);
    // The createdByMe list is fetched again from page 1, while other scopes edit the one row in
    // place.
    if (scope_ == TaskScope::createdByMe) {
        ref().invalidateSelf();
    } else {
        applyRowChange(completed);
    }
    devLogAs<TaskListNotifier>(QStringLiteral("Task %1 completed").arg(taskId));
    co_return std::nullopt;
}

void TaskListNotifier::refreshAfterCreate() {
    TaskChangeSync(ref()).syncTasksCreated(scope_);
    ref().invalidateSelf();
}
