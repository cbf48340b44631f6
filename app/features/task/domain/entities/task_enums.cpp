/*
 * Maps the task enums to and from text and picks the board lanes for each scope. There are two
 * text forms: the server's values, and the "Type.value" names made by toString. Reading never
 * fails: none or an unknown text falls back to a default. Priority and lane share one name helper
 * between both forms, so changing a name there also changes the API value.
 */
#include "features/task/domain/entities/task_enums.h"

namespace {

// "TaskLane" and "internal" give "TaskLane.internal". Both parts are read as Latin-1, so keep them
// to that character set.
QString qualified(const char* type, const char* value) {
    return QString::fromLatin1(type) + QLatin1Char('.') + QString::fromLatin1(value);
}

const char* taskPriorityName(TaskPriority priority) {
    switch (priority) {
    case TaskPriority::low:
        return "low";
    case TaskPriority::medium:
        return "medium";
    case TaskPriority::high:
        return "high";
    case TaskPriority::urgent:
        return "urgent";
    }
    // Reached only for a value outside the enum; it matches the fallback used when reading.
    return "medium";
}

const char* taskLaneName(TaskLane lane) {
    return lane == TaskLane::external ? "external" : "internal";
}

} // namespace

// An optional without a value equals no text, so none falls through to open. The match is exact
// and case-sensitive: "Completed" also reads as open.
TaskStatus TaskStatusApi::fromApiValue(const std::optional<QString>& value) {
    if (value == QLatin1String("completed")) {
        return TaskStatus::completed;
    }
    if (value == QLatin1String("verified")) {
        return TaskStatus::verified;
    }
    return TaskStatus::open;
}

QString TaskPriorityApi::apiValue(TaskPriority priority) {
    return QString::fromLatin1(taskPriorityName(priority));
}

// "medium" needs no test of its own because it is the fallback, so all four values survive a trip
// through apiValue and back.
TaskPriority TaskPriorityApi::fromApiValue(const std::optional<QString>& value) {
    if (value == QLatin1String("low")) {
        return TaskPriority::low;
    }
    if (value == QLatin1String("high")) {
        return TaskPriority::high;
    }
    if (value == QLatin1String("urgent")) {
        return TaskPriority::urgent;
    }
    return TaskPriority::medium;
}

TaskSource TaskSourceApi::fromApiValue(const std::optional<QString>& value) {
    if (value == QLatin1String("work_request")) {
        return TaskSource::workRequest;
    }
    if (value == QLatin1String("subtask")) {
        return TaskSource::subtask;
    }
    return TaskSource::standalone;
}

QString TaskLaneApi::apiValue(TaskLane lane) {
    return QString::fromLatin1(taskLaneName(lane));
}

QList<WorkRequestBoardStatus> TaskScopeViews::boardStatuses(TaskScope scope) {
    if (scope == TaskScope::createdByMe) {
        return {WorkRequestBoardStatus::pending, WorkRequestBoardStatus::ongoing,
                WorkRequestBoardStatus::completed, WorkRequestBoardStatus::rejected};
    }
    return {WorkRequestBoardStatus::pending, WorkRequestBoardStatus::todo,
            WorkRequestBoardStatus::ongoing, WorkRequestBoardStatus::completed,
            WorkRequestBoardStatus::rejected};
}

bool TaskScopeViews::showsAssignee(TaskScope scope) {
    return scope == TaskScope::createdByMe;
}

namespace task_enums {

QString toString(TaskStatus value) {
    switch (value) {
    case TaskStatus::open:
        return qualified("TaskStatus", "open");
    case TaskStatus::completed:
        return qualified("TaskStatus", "completed");
    case TaskStatus::verified:
        return qualified("TaskStatus", "verified");
    }
    return qualified("TaskStatus", "open");
}

QString toString(TaskPriority value) {
    return qualified("TaskPriority", taskPriorityName(value));
}

// These names follow the enumerators, not the API: workRequest gives "TaskSource.workRequest",
// while fromApiValue expects "work_request". The two cannot stand in for each other.
QString toString(TaskSource value) {
    switch (value) {
    case TaskSource::standalone:
        return qualified("TaskSource", "standalone");
    case TaskSource::workRequest:
        return qualified("TaskSource", "workRequest");
    case TaskSource::subtask:
        return qualified("TaskSource", "subtask");
    }
    return qualified("TaskSource", "standalone");
}

QString toString(TaskLane value) {
    return qualified("TaskLane", taskLaneName(value));
}

QString toString(TaskScope value) {
    return qualified("TaskScope", value == TaskScope::mine ? "mine" : "createdByMe");
}

QString toString(TaskViewMode value) {
    switch (value) {
    case TaskViewMode::lists:
        return qualified("TaskViewMode", "lists");
    case TaskViewMode::column:
        return qualified("TaskViewMode", "column");
    case TaskViewMode::table:
        return qualified("TaskViewMode", "table");
    }
    // Only a value outside the enum gets here, and it is named as lists.
    return qualified("TaskViewMode", "lists");
}

} // namespace task_enums
