/*
 * Puts the REST data source behind the TaskRepository interface.
 */
#pragma once

#include "features/task/domain/repositories/task_repository.h"

#include <memory>

// A forward declaration is enough for a shared_ptr member; the source file includes the full
// class.
class TaskRemoteDatasource;

// Forwards every operation to the data source unchanged, arguments and result alike.
class TaskRepositoryImpl : public TaskRepository {
public:
    explicit TaskRepositoryImpl(std::shared_ptr<TaskRemoteDatasource> remote);

    QCoro::Task<Result<PaginatedTasks>> getTasks(TaskQuery query) override;
    QCoro::Task<Result<TaskSummary>> getSummary() override;
    QCoro::Task<Result<Task>> getTask(QString taskId) override;
    QCoro::Task<Result<void>> createQuickTask(CreateQuickTaskRequest request) override;
    // Default arguments follow the static type, so a call made through TaskRepository does not use
    // this one.
    QCoro::Task<Result<Task>> changeStatus(QString taskId, WorkRequestBoardStatus lane,
                                           std::optional<QString> remark = {}) override;
    QCoro::Task<Result<Task>> complete(QString taskId, std::optional<QString> note = {}) override;
    QCoro::Task<Result<Task>> forceComplete(QString taskId) override;

private:
    // Shared, so that a running call can hold its own copy.
    std::shared_ptr<TaskRemoteDatasource> remote_;
};
