#pragma once

#include "features/task/presentation/widgets/board/task_pill_widget.h"

// The task's tracking code behind the ticket icon, on the brand tint.
class TaskReferenceChip : public TaskPillWidget {
    Q_OBJECT
public:
    explicit TaskReferenceChip(const Task& task, QWidget* parent = nullptr);

protected:
    TaskPillLook lookFor(const AppThemeData& theme) const override;

private:
    Task task_;
};
