#pragma once

#include "features/task/presentation/providers/task_board_lane.h"
#include "framework/state/async_notifier.h"

#include <QCoroTask>
#include <QString>

#include <cstdint>

// One lane of a scope's board, with its own paging. Moves change it through the row
// operations, which do nothing before the lane has a value.
class TaskBoardLaneNotifier : public AsyncNotifier<TaskBoardLane> {
public:
    static constexpr char logName[] = "TaskBoardLaneNotifier";

    explicit TaskBoardLaneNotifier(TaskBoardLaneKey key) : key_(key) {}

    // A page that finds the lane changed meanwhile (a move) is dropped, and the lane stops
    // showing that it loads.
    QCoro::Task<void> loadMore();
    void replaceRow(const Task& task);
    // Nothing when the lane lists the task; else first, with the total one up.
    void insertRow(const Task& task);
    // Nothing when the lane does not list it; else gone, with the total one down (not below 0).
    void removeRow(const QString& taskId);

protected:
    QCoro::Task<TaskBoardLane> build(Ref& ref) override;

private:
    void publish(TaskBoardLane next);

    TaskBoardLaneKey key_;
    // Bumped by every build and every change, so a next page knows whether the lane it was
    // asked for is still the one shown.
    std::uint64_t revision_ = 0;
};
