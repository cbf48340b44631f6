#pragma once

#include "core/types/result.h"
#include "features/request_ticket/domain/entities/request_ticket_enums.h"
#include "features/task/domain/entities/create_quick_task_request.h"
#include "features/task/domain/entities/paginated_tasks.h"
#include "features/task/domain/entities/task.h"
#include "features/task/domain/entities/task_enums.h"
#include "features/task/domain/entities/task_query.h"
#include "features/task/domain/entities/task_summary.h"

#include <QCoroTask>
#include <QString>

#include <optional>

// The task pages' own operations. Every one completes with a Result and never throws;
// nothing is cached. Tasks made from ticket steps are created by the ticket data layer.
class TaskRepository {
public:
    virtual ~TaskRepository() = default;

    virtual QCoro::Task<Result<PaginatedTasks>> getTasks(TaskQuery query) = 0;
    // The current user's counts, undated tasks included.
    virtual QCoro::Task<Result<TaskSummary>> getSummary() = 0;
    virtual QCoro::Task<Result<Task>> getTask(QString taskId) = 0;
    virtual QCoro::Task<Result<void>> createQuickTask(CreateQuickTaskRequest request) = 0;
    // An empty remark is sent as such; none leaves the field out.
    virtual QCoro::Task<Result<Task>> changeStatus(QString taskId, WorkRequestBoardStatus lane,
                                                   std::optional<QString> remark = {}) = 0;
    // Without a note (or with an empty one) the request has no body at all.
    virtual QCoro::Task<Result<Task>> complete(QString taskId,
                                               std::optional<QString> note = {}) = 0;
    // Fails with the server error key "unexpected_error".
    virtual QCoro::Task<Result<Task>> forceComplete(QString taskId) = 0;
};
