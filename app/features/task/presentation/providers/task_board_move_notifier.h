#pragma once

#include "features/request_ticket/domain/entities/request_ticket_enums.h"
#include "features/task/domain/entities/task.h"
#include "framework/state/notifier.h"

#include <QCoroTask>
#include <QString>

#include <optional>

// A board move on its way, and the message of the last one the server refused (the board
// shows it once as a toast, then clears it).
struct TaskBoardMoveState {
    bool isMoving = false;
    std::optional<QString> error;

    bool operator==(const TaskBoardMoveState&) const = default;
};

// Moves cards between the lanes of the signed-in user's board: shown at once, sent, and
// put back when the server refuses. One move at a time; a drop meanwhile is ignored.
class TaskBoardMoveNotifier : public Notifier<TaskBoardMoveState> {
public:
    static constexpr char logName[] = "TaskBoardMoveNotifier";

    QCoro::Task<void> move(Task task, WorkRequestBoardStatus target);
    void clearError();

protected:
    TaskBoardMoveState build(Ref& ref) override;
};
