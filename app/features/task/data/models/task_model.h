#pragma once

#include "features/request_ticket/domain/entities/request_ticket_enums.h"
#include "features/task/domain/entities/task.h"
#include "features/task/domain/entities/task_summary.h"

#include <QJsonObject>
#include <QJsonValue>

#include <optional>

// The server's JSON of one task. Missing and null keys take their defaults; a value of the
// wrong JSON type under a text or number key throws JsonShapeError, which fails the whole
// reply. `board_status`, `due_date`, `created_at` and `requires_proof` take any value.
class TaskModel {
public:
    explicit TaskModel(QJsonObject json) : json_(std::move(json)) {}

    // Subtasks are read by the same rules, to any depth.
    Task toEntity() const;

    // "todo", "ongoing", "completed" and "rejected" name their lane, any other text is
    // pending, and a value that is not a text (none, null) gives no lane.
    static std::optional<WorkRequestBoardStatus> boardStatusOf(const QJsonValue& value);

private:
    QJsonObject json_;
};

// The server's JSON of the task counts: numbers truncated, 0 when missing.
class TaskSummaryModel {
public:
    explicit TaskSummaryModel(QJsonObject json) : json_(std::move(json)) {}

    TaskSummary toEntity() const;

private:
    QJsonObject json_;
};
