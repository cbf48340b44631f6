/*
 * Hands each task operation to the REST data source and returns its Result, failures included,
 * without caching or rewording. Each coroutine copies the shared pointer, starts the call with its
 * arguments moved in, awaits it and returns the outcome. No rule of Task is tested on the way, so
 * a lane that canMoveTo would refuse is passed on as well.
 */
#include "features/task/data/repositories/task_repository_impl.h"

#include "features/task/data/datasources/task_remote_datasource.h"

// The pointer must not be null, since every method dereferences it without a check.
TaskRepositoryImpl::TaskRepositoryImpl(std::shared_ptr<TaskRemoteDatasource> remote)
    : remote_(std::move(remote)) {
}

// Each call keeps the data source alive for as long as its task runs.

QCoro::Task<Result<PaginatedTasks>> TaskRepositoryImpl::getTasks(TaskQuery query) {
    // The copy lives in the coroutine frame. After the co_await only locals are used, so the
    // repository itself may be gone by then; reading remote_ at that point would break this.
    const std::shared_ptr<TaskRemoteDatasource> remote = remote_;
    QCoro::Task<Result<PaginatedTasks>> call = remote->getTasks(std::move(query));
    const Result<PaginatedTasks> result = co_await call;
    co_return result;
}

QCoro::Task<Result<TaskSummary>> TaskRepositoryImpl::getSummary() {
    const std::shared_ptr<TaskRemoteDatasource> remote = remote_;
    QCoro::Task<Result<TaskSummary>> call = remote->getSummary();
    const Result<TaskSummary> result = co_await call;
    co_return result;
}

QCoro::Task<Result<Task>> TaskRepositoryImpl::getTask(QString taskId) {
    const std::shared_ptr<TaskRemoteDatasource> remote = remote_;
    QCoro::Task<Result<Task>> call = remote->getTask(std::move(taskId));
    const Result<Task> result = co_await call;
    co_return result;
}

QCoro::Task<Result<void>> TaskRepositoryImpl::createQuickTask(CreateQuickTaskRequest request) {
    const std::shared_ptr<TaskRemoteDatasource> remote = remote_;
    QCoro::Task<Result<void>> call = remote->createQuickTask(std::move(request));
    // Carries success or failure only, unlike the status operations, which return a Task.
    const Result<void> result = co_await call;
    co_return result;
}

QCoro::Task<Result<Task>> TaskRepositoryImpl::changeStatus(QString taskId,
                                                           WorkRequestBoardStatus lane,
                                                           std::optional<QString> remark) {
    const std::shared_ptr<TaskRemoteDatasource> remote = remote_;
    QCoro::Task<Result<Task>> call =
        remote->changeStatus(std::move(taskId), lane, std::move(remark));
    const Result<Task> result = co_await call;
    co_return result;
}

QCoro::Task<Result<Task>> TaskRepositoryImpl::complete(QString taskId,
                                                       std::optional<QString> note) {
    const std::shared_ptr<TaskRemoteDatasource> remote = remote_;
    QCoro::Task<Result<Task>> call = remote->complete(std::move(taskId), std::move(note));
    const Result<Task> result = co_await call;
    co_return result;
}

QCoro::Task<Result<Task>> TaskRepositoryImpl::forceComplete(QString taskId) {
    const std::shared_ptr<TaskRemoteDatasource> remote = remote_;
    QCoro::Task<Result<Task>> call = remote->forceComplete(std::move(taskId));
    const Result<Task> result = co_await call;
    co_return result;
}
