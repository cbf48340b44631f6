#pragma once

#include "features/request_ticket/domain/entities/request_ticket_enums.h"

#include <QHashFunctions>
#include <QList>
#include <QString>

#include <optional>

// The enumerations of tasks and the task views. Declaration order is the order in which
// lists, tabs and filters offer the values. Readers compare wire texts exactly and fall
// back to the default each one names.

enum class TaskStatus { open, completed, verified };

enum class TaskPriority { low, medium, high, urgent };

// How a task came to be.
enum class TaskSource { standalone, workRequest, subtask };

// The lane filter of the task lists: tasks of internal requests or of external clients.
enum class TaskLane { internal, external };

// Whose tasks a page lists: those assigned to the current user, or those the current user
// created. Not sent as such; the query turns it into a flag.
enum class TaskScope { mine, createdByMe };

// How the task pages show their tasks; column is the board.
enum class TaskViewMode { lists, column, table };

struct TaskStatusApi {
    static constexpr TaskStatus values[] = {TaskStatus::open, TaskStatus::completed,
                                            TaskStatus::verified};
    // "completed" and "verified"; anything else, nothing included, is open.
    static TaskStatus fromApiValue(const std::optional<QString>& value);
};

struct TaskPriorityApi {
    static constexpr TaskPriority values[] = {TaskPriority::low, TaskPriority::medium,
                                              TaskPriority::high, TaskPriority::urgent};
    // The value names: "low", "medium", "high", "urgent".
    static QString apiValue(TaskPriority priority);
    // "low", "high" and "urgent"; anything else, nothing included, is medium.
    static TaskPriority fromApiValue(const std::optional<QString>& value);
};

struct TaskSourceApi {
    // "work_request" and "subtask"; anything else, nothing included, is standalone.
    static TaskSource fromApiValue(const std::optional<QString>& value);
};

struct TaskLaneApi {
    static constexpr TaskLane values[] = {TaskLane::internal, TaskLane::external};
    // "internal" and "external", as the lane filter sends them.
    static QString apiValue(TaskLane lane);
};

// What the views ask of a scope.
struct TaskScopeViews {
    static constexpr TaskScope values[] = {TaskScope::mine, TaskScope::createdByMe};
    // The board columns and status tabs of the scope, in order; a creator never sees
    // the todo lane, which only the assignee's own planning uses.
    static QList<WorkRequestBoardStatus> boardStatuses(TaskScope scope);
    // Whether the board cards name the assignee.
    static bool showsAssignee(TaskScope scope);
};

// For the lane sets of the queries.
inline size_t qHash(TaskLane lane, size_t seed = 0) {
    return qHash(static_cast<int>(lane), seed);
}

// Each value as "Type.value" ("TaskStatus.open"), for log lines and test output.
namespace task_enums {
QString toString(TaskStatus value);
QString toString(TaskPriority value);
QString toString(TaskSource value);
QString toString(TaskLane value);
QString toString(TaskScope value);
QString toString(TaskViewMode value);
} // namespace task_enums
