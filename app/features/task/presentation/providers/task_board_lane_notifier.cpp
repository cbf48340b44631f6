#include "features/task/presentation/providers/task_board_lane_notifier.h"

#include "core/logging/dev_log.h"
#include "core/types/api_message_exception.h"
#include "features/task/domain/repositories/task_repository.h"
#include "features/task/presentation/providers/task_state_providers.h"
#include "framework/state/async_value_patch.h"

#include <algorithm>
#include <memory>

namespace {

// The paging facts kept, the total changed; the next-page answer is fixed as it stood.
PageMeta withTotal(const PageMeta& meta, qint64 total) {
    PageMeta next = meta;
    next.total = std::max<qint64>(0, total);
    next.hasNext = meta.hasNextPage();
    return next;
}

} // namespace

QCoro::Task<TaskBoardLane> TaskBoardLaneNotifier::build(Ref& ref) {
    ++revision_;
    ref.onDispose([this] { ++revision_; });
    const TaskQuery query = ref.watch(taskBoardLaneQueryProvider(key_));
    const std::shared_ptr<TaskRepository> repository = ref.read(taskRepositoryProvider);
    QCoro::Task<Result<PaginatedTasks>> fetching = repository->getTasks(query);
    const Result<PaginatedTasks> result = co_await fetching;
    if (const auto* failure = result.failure()) {
        throw ApiMessageException(failure->message);
    }
    TaskBoardLane loaded;
    loaded.rows = TaskRows(result.success()->data.items);
    loaded.meta = result.success()->data.meta;
    co_return loaded;
}

void TaskBoardLaneNotifier::publish(TaskBoardLane next) {
    ++revision_;
    setState(patchedAsyncValue(state(), std::move(next)));
}

QCoro::Task<void> TaskBoardLaneNotifier::loadMore() {
    if (!state().hasValue() || state().isLoading() || state().value().isLoadingMore ||
        !state().value().meta.hasNextPage()) {
        co_return;
    }
    const TaskBoardLane before = state().value();
    publish(before.copyWith({.isLoadingMore = true}));
    const std::uint64_t remembered = revision_;
    const int page = int(before.meta.currentPage) + 1;
    const TaskQuery query =
        ref().read(taskQueryProvider(key_.scope)).forLane(key_.status).atPage(page);
    const std::shared_ptr<TaskRepository> repository = ref().read(taskRepositoryProvider);
    const QString laneName = WorkRequestBoardStatusApi::apiValue(key_.status);
    const LifetimeToken alive = guard();
    QCoro::Task<Result<PaginatedTasks>> fetching = repository->getTasks(query);
    const Result<PaginatedTasks> result = co_await fetching;
    if (const auto* failure = result.failure()) {
        devLogAs<TaskBoardLaneNotifier>(
            QStringLiteral("lane %1 next page failed: %2").arg(laneName, failure->message));
    }
    if (!alive || !state().hasValue()) {
        co_return;
    }
    if (revision_ != remembered) {
        // A move changed the lane meanwhile: its rows win; only the flag is put right.
        if (state().value().isLoadingMore) {
            publish(state().value().copyWith({.isLoadingMore = false}));
        }
        co_return;
    }
    if (result.failure()) {
        publish(state().value().copyWith({.isLoadingMore = false}));
        co_return;
    }
    const PaginatedTasks& fetched = result.success()->data;
    TaskBoardLane next = before;
    // One card per id, as the moves keep it.
    next.rows.appendNew(fetched.items);
    next.meta = fetched.meta;
    next.isLoadingMore = false;
    publish(std::move(next));
}

void TaskBoardLaneNotifier::replaceRow(const Task& task) {
    if (!state().hasValue()) {
        return;
    }
    TaskBoardLane next = state().value();
    if (next.rows.replace(task)) {
        publish(std::move(next));
    }
}

void TaskBoardLaneNotifier::insertRow(const Task& task) {
    if (!state().hasValue()) {
        return;
    }
    const TaskBoardLane& current = state().value();
    if (current.rows.containsId(task.id)) {
        return;
    }
    TaskBoardLane next = current;
    next.rows.prepend(task);
    next.meta = withTotal(current.meta, current.meta.total + 1);
    publish(std::move(next));
}

void TaskBoardLaneNotifier::removeRow(const QString& taskId) {
    if (!state().hasValue()) {
        return;
    }
    TaskBoardLane next = state().value();
    if (next.rows.removeId(taskId) == 0) {
        return;
    }
    next.meta = withTotal(next.meta, next.meta.total - 1);
    publish(std::move(next));
}
