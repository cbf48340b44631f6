/*
 * Shows the due time of its own copy of a task. The clock is read at each lookFor(), so the
 * overdue colour is judged anew whenever the pill is measured or painted.
 */
#include "features/task/presentation/widgets/board/task_schedule_pill.h"

TaskSchedulePill::TaskSchedulePill(const Task& task, bool fullWidth, QWidget* parent)
    : TaskPillWidget(parent), task_(task) {
    setObjectName(QStringLiteral("taskSchedulePill"));
    setPillHeight(task_chip_look::kPillHeight);
    setFullWidth(fullWidth);
}

TaskPillLook TaskSchedulePill::lookFor(const AppThemeData& theme) const {
    return task_chip_look::schedule(task_, QDateTime::currentDateTime(), theme);
}
