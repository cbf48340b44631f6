#include "features/task/data/datasources/task_remote_datasource.h"

#include "base_repositories/api/http_body.h"
#include "base_repositories/api/http_form_data.h"
#include "base_repositories/api/http_response.h"
#include "base_repositories/api/remote_call.h"
#include "core/constants/api_constants.h"
#include "features/task/data/models/task_model.h"
#include "utils/format/util_date_time_parser.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QVariantMap>

namespace {

// A refused status is not logged; a caught error is, with the user's text.
constexpr RemoteCallLog kTaskCall{.log = devLoggerOf<TaskRemoteDatasource>(),
                                  .refused = nullptr,
                                  .caught = "{call} error: {message}"};
// Creating logs the error and where it was caught as well.
constexpr RemoteCallLog kQuickTaskCall{.log = kTaskCall.log,
                                       .refused = nullptr,
                                       .caught = "{call} error: {error}\n{trace}\n{message}"};
constexpr DevLogger kTaskLog = kTaskCall.log;

// The "data" object of an object body; an empty object for any other shape.
QJsonObject taskDataObject(const HttpResponse& response) {
    const QJsonValue data = response.data.toObject().value(QStringLiteral("data"));
    return data.isObject() ? data.toObject() : QJsonObject();
}

Task taskOfReply(const HttpResponse& response) {
    return TaskModel(taskDataObject(response)).toEntity();
}

QVariantMap taskListParameters(const TaskQuery& query) {
    QVariantMap parameters;
    for (const auto& [key, value] : query.toQueryParameters()) {
        parameters.insert(key, value);
    }
    return parameters;
}

} // namespace

TaskRemoteDatasource::TaskRemoteDatasource(BaseAPIService& service) : BaseAPIRepo(service) {
}

HttpFormData TaskRemoteDatasource::quickTaskForm(const CreateQuickTaskRequest& request) {
    HttpFormData form;
    form.addField(QStringLiteral("title"), request.title);
    form.addField(QStringLiteral("description"), request.description);
    form.addField(QStringLiteral("priority"), TaskPriorityApi::apiValue(request.priority));
    if (request.dueDate) {
        form.addField(QStringLiteral("due_date"),
                      UtilDateTimeParser::formatForApiAsUtc(request.dueDate->toUTC()));
    }
    for (qsizetype i = 0; i < request.assigneeIds.size(); ++i) {
        form.addField(QStringLiteral("assignee_ids[%1]").arg(i), request.assigneeIds[i]);
    }
    return form;
}

PaginatedTasks TaskRemoteDatasource::readPage(const QJsonValue& body, int page) {
    const QJsonValue data = body.toObject().value(QStringLiteral("data"));
    const QJsonArray elements = data.isArray() ? data.toArray() : QJsonArray();
    PaginatedTasks tasks;
    tasks.items.reserve(elements.size());
    for (const QJsonValue& element : elements) {
        if (element.isObject()) {
            tasks.items.append(TaskModel(element.toObject()).toEntity());
        }
    }
    // Skipped elements still count: a full page of the server's says another may follow.
    tasks.meta = PageMeta::from(body, TaskQuery::pageSize, page, elements.size(),
                                /*probeNextPage=*/true);
    return tasks;
}

QCoro::Task<Result<PaginatedTasks>> TaskRemoteDatasource::getTasks(TaskQuery query) {
    RemoteSend send = [this, query] {
        return get(QString::fromLatin1(tasksPath), taskListParameters(query));
    };
    RemoteRead<PaginatedTasks> read = [page = query.page](const HttpResponse& response) {
        PaginatedTasks tasks = readPage(response.data, page);
        kTaskLog(QStringLiteral("Tasks fetched: %1 (page %2)").arg(tasks.items.size()).arg(page));
        return tasks;
    };
    QCoro::Task<Result<PaginatedTasks>> call =
        remoteCall<PaginatedTasks>(kTaskCall, QStringLiteral("Fetch tasks"), std::move(send),
                                   statusOkOrCreated, fetchTasksFailed, std::move(read));
    const Result<PaginatedTasks> result = co_await call;
    co_return result;
}

QCoro::Task<Result<TaskSummary>> TaskRemoteDatasource::getSummary() {
    RemoteSend send = [this] {
        return get(QString::fromLatin1(summaryPath), {{QStringLiteral("include_undated"), 1}});
    };
    RemoteRead<TaskSummary> read = [](const HttpResponse& response) {
        // The server sends the counts at the top level; a body that is no object reads as
        // all zeros.
        const TaskSummary summary = TaskSummaryModel(response.data.toObject()).toEntity();
        kTaskLog(QStringLiteral("Summary fetched: %1/%2").arg(summary.done).arg(summary.total));
        return summary;
    };
    QCoro::Task<Result<TaskSummary>> call =
        remoteCall<TaskSummary>(kTaskCall, QStringLiteral("Fetch summary"), std::move(send),
                                statusOkOrCreated, fetchSummaryFailed, std::move(read));
    const Result<TaskSummary> result = co_await call;
    co_return result;
}

QCoro::Task<Result<Task>> TaskRemoteDatasource::getTask(QString taskId) {
    RemoteSend send = [this, taskId] { return get(ApiConstants::taskDetail(taskId)); };
    RemoteRead<Task> read = [](const HttpResponse& response) {
        const RefusedReply noTask{QString::fromLatin1(fetchTaskFailed),
                                  "{call} error: {message} (no task in the reply)"};
        const QJsonValue data = response.data.toObject().value(QStringLiteral("data"));
        if (!data.isObject()) {
            throw noTask;
        }
        Task task = TaskModel(data.toObject()).toEntity();
        if (task.id.isEmpty()) {
            throw noTask;
        }
        kTaskLog(QStringLiteral("Task fetched: ") + task.trackingCode);
        return task;
    };
    QCoro::Task<Result<Task>> call =
        remoteCall<Task>(kTaskCall, QStringLiteral("Fetch task"), std::move(send),
                         statusOkOrCreated, fetchTaskFailed, std::move(read));
    const Result<Task> result = co_await call;
    co_return result;
}

QCoro::Task<Result<void>> TaskRemoteDatasource::createQuickTask(CreateQuickTaskRequest request) {
    RemoteSend send = [this, request] {
        return post(QString::fromLatin1(tasksPath), quickTaskForm(request));
    };
    const QString title = request.title;
    RemoteRead<void> read = [title](const HttpResponse&) {
        kTaskLog(QStringLiteral("Quick task created: ") + title);
    };
    QCoro::Task<Result<void>> call =
        remoteCall<void>(kQuickTaskCall, QStringLiteral("Create quick task"), std::move(send),
                         statusOkOrCreated, createTaskFailed, std::move(read));
    const Result<void> result = co_await call;
    co_return result;
}

QCoro::Task<Result<Task>> TaskRemoteDatasource::changeStatus(QString taskId,
                                                             WorkRequestBoardStatus lane,
                                                             std::optional<QString> remark) {
    const QString laneName = WorkRequestBoardStatusApi::apiValue(lane);
    RemoteSend send = [this, taskId, laneName, remark] {
        HttpFormData form;
        form.addField(QStringLiteral("status"), laneName);
        // An empty remark is sent: it clears the one the task had.
        if (remark) {
            form.addField(QStringLiteral("remark"), *remark);
        }
        return post(ApiConstants::taskStatus(taskId), std::move(form));
    };
    RemoteRead<Task> read = [laneName](const HttpResponse& response) {
        Task task = taskOfReply(response);
        kTaskLog(QStringLiteral("Task status changed: ") + task.trackingCode +
                 QStringLiteral(" → ") + laneName);
        return task;
    };
    QCoro::Task<Result<Task>> call =
        remoteCall<Task>(kTaskCall, QStringLiteral("Change task status"), std::move(send),
                         statusOkOrCreated, changeStatusFailed, std::move(read));
    const Result<Task> result = co_await call;
    co_return result;
}

QCoro::Task<Result<Task>> TaskRemoteDatasource::complete(QString taskId,
                                                         std::optional<QString> note) {
    RemoteSend send = [this, taskId, note] {
        const QString path = ApiConstants::taskComplete(taskId);
        if (!note || note->isEmpty()) {
            return post(path);
        }
        HttpFormData form;
        form.addField(QStringLiteral("note"), *note);
        return post(path, std::move(form));
    };
    RemoteRead<Task> read = [](const HttpResponse& response) {
        Task task = taskOfReply(response);
        kTaskLog(QStringLiteral("Task completed: ") + task.trackingCode);
        return task;
    };
    QCoro::Task<Result<Task>> call =
        remoteCall<Task>(kTaskCall, QStringLiteral("Complete task"), std::move(send),
                         statusOkOrCreated, completeFailed, std::move(read));
    const Result<Task> result = co_await call;
    co_return result;
}

QCoro::Task<Result<Task>> TaskRemoteDatasource::forceComplete(QString taskId) {
    RemoteSend send = [this, taskId] { return post(ApiConstants::taskForceComplete(taskId)); };
    RemoteRead<Task> read = [](const HttpResponse& response) {
        Task task = taskOfReply(response);
        kTaskLog(QStringLiteral("Task force-completed: ") + task.trackingCode);
        return task;
    };
    QCoro::Task<Result<Task>> call =
        remoteCall<Task>(kTaskCall, QStringLiteral("Force complete task"), std::move(send),
                         statusOkOrCreated, forceCompleteFailed, std::move(read));
    const Result<Task> result = co_await call;
    co_return result;
}
