/*
 * Shows a task's priority look as a widget. The two values are stored and turned into a look on
 * each request, so setPriority() only has to store them and refresh, and a language change needs
 * no extra work.
 */
#include "features/task/presentation/widgets/board/task_priority_chip.h"

#include "l10n/app_localizations.h"

TaskPriorityChip::TaskPriorityChip(TaskPriority priority, bool hasDueDate, QWidget* parent)
    : TaskPillWidget(parent), priority_(priority), hasDueDate_(hasDueDate) {
    setObjectName(QStringLiteral("taskPriorityChip"));
}

void TaskPriorityChip::setPriority(TaskPriority priority, bool hasDueDate) {
    priority_ = priority;
    hasDueDate_ = hasDueDate;
    refresh();
}

TaskPillLook TaskPriorityChip::lookFor(const AppThemeData& theme) const {
    return task_chip_look::priority(priority_, hasDueDate_, theme,
                                    AppLocalizations::orEnglish(this));
}
