#pragma once

#include "features/task/presentation/widgets/board/task_pill_widget.h"

// A task's priority as a pill, or "Schedule" when the task has a due date.
class TaskPriorityChip : public TaskPillWidget {
    Q_OBJECT
public:
    TaskPriorityChip(TaskPriority priority, bool hasDueDate, QWidget* parent = nullptr);

    void setPriority(TaskPriority priority, bool hasDueDate);

protected:
    TaskPillLook lookFor(const AppThemeData& theme) const override;

private:
    TaskPriority priority_;
    bool hasDueDate_;
};
