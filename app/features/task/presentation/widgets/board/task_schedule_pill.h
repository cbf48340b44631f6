#pragma once

#include "features/task/presentation/widgets/board/task_pill_widget.h"

// The task's due time behind a stopwatch, red while the task is overdue.
class TaskSchedulePill : public TaskPillWidget {
    Q_OBJECT
public:
    TaskSchedulePill(const Task& task, bool fullWidth, QWidget* parent = nullptr);

protected:
    TaskPillLook lookFor(const AppThemeData& theme) const override;

private:
    Task task_;
};
