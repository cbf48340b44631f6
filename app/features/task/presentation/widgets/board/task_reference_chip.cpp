/*
 * Shows the reference look of its own copy of a task, so later changes to the caller's task do not
 * reach it.
 */
#include "features/task/presentation/widgets/board/task_reference_chip.h"

TaskReferenceChip::TaskReferenceChip(const Task& task, QWidget* parent)
    : TaskPillWidget(parent), task_(task) {
    setObjectName(QStringLiteral("taskReferenceChip"));
}

TaskPillLook TaskReferenceChip::lookFor(const AppThemeData& theme) const {
    return task_chip_look::reference(task_, theme);
}
