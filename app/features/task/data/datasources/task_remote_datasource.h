#pragma once

#include "base_repositories/api/base_api_repo.h"
#include "core/types/result.h"
#include "features/request_ticket/domain/entities/request_ticket_enums.h"
#include "features/task/domain/entities/create_quick_task_request.h"
#include "features/task/domain/entities/paginated_tasks.h"
#include "features/task/domain/entities/task.h"
#include "features/task/domain/entities/task_query.h"
#include "features/task/domain/entities/task_summary.h"

#include <QCoroTask>
#include <QJsonValue>
#include <QString>

#include <optional>

class HttpFormData;

// The REST client of the task endpoints; holds no state. Only 200 and 201 are successes;
// another status that arrives gives the operation's fixed text (not logged), and anything
// thrown while sending or reading gives ExceptionHandler's text and one log line.
class TaskRemoteDatasource : public BaseAPIRepo {
public:
    static constexpr char logName[] = "TaskRemoteDatasource";
    static constexpr char tasksPath[] = "/tasks";
    static constexpr char summaryPath[] = "/tasks/summary";

    static constexpr char fetchTasksFailed[] = "Failed to fetch tasks";
    static constexpr char fetchSummaryFailed[] = "Failed to fetch summary";
    static constexpr char fetchTaskFailed[] = "Failed to fetch task";
    static constexpr char createTaskFailed[] = "Failed to create task";
    static constexpr char changeStatusFailed[] = "Failed to change task status";
    static constexpr char completeFailed[] = "Failed to complete task";
    // A server error key: the screens translate it.
    static constexpr char forceCompleteFailed[] = "unexpected_error";

    explicit TaskRemoteDatasource(BaseAPIService& service);

    QCoro::Task<Result<PaginatedTasks>> getTasks(TaskQuery query);
    // Read from the top level of the reply, not from its "data".
    QCoro::Task<Result<TaskSummary>> getSummary();
    // A reply without a task (no "data" object, or an empty id) fails: a blank task would
    // post its actions to "/tasks//…".
    QCoro::Task<Result<Task>> getTask(QString taskId);
    QCoro::Task<Result<void>> createQuickTask(CreateQuickTaskRequest request);
    QCoro::Task<Result<Task>> changeStatus(QString taskId, WorkRequestBoardStatus lane,
                                           std::optional<QString> remark = {});
    QCoro::Task<Result<Task>> complete(QString taskId, std::optional<QString> note = {});
    QCoro::Task<Result<Task>> forceComplete(QString taskId);

    // The page of a list reply: the objects of its "data" list (anything else there is
    // skipped), paged by PageMeta with probing. Throws JsonShapeError for a wrong JSON type.
    static PaginatedTasks readPage(const QJsonValue& body, int page);
    // The body of createQuickTask, fields in the order sent.
    static HttpFormData quickTaskForm(const CreateQuickTaskRequest& request);
};
