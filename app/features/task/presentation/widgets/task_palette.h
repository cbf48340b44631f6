#pragma once

#include "features/task/domain/entities/task_enums.h"

#include <QColor>
#include <QString>

class AppLocalizations;
class QWidget;
struct AppThemeData;
struct Task;

// The fill, outline and text of a task chip (priority or "Schedule").
struct TaskChipColors {
    QColor background;
    QColor border;
    QColor text;

    bool operator==(const TaskChipColors&) const = default;
};

// The fill and the icon-and-text colour of a schedule pill.
struct TaskScheduleColors {
    QColor background;
    QColor ink;

    bool operator==(const TaskScheduleColors&) const = default;
};

// The colours the task chips share across boards, rows and detail pages. Low, high and
// urgent keep their own fixed colours in both themes (they carry the urgency); medium and
// the schedule colours follow the theme's brand and info roles.
TaskChipColors taskPriorityChipColors(TaskPriority priority, const AppThemeData& theme);
TaskChipColors taskPriorityChipColors(TaskPriority priority, const QWidget* context);

// The chip of a task with a due date, whatever its priority.
TaskChipColors taskScheduledChipColors(const AppThemeData& theme);
TaskChipColors taskScheduledChipColors(const QWidget* context);

// Red while the task is overdue, else the brand pill.
TaskScheduleColors taskScheduleChipColors(bool overdue, const AppThemeData& theme);
TaskScheduleColors taskScheduleChipColors(bool overdue, const QWidget* context);

// What a task's priority chip shows: "Schedule" in the scheduled colours whenever the task
// has a due date (the date says more than the urgency), else its priority's title and colours.
QString taskPriorityChipLabel(const Task& task, const AppLocalizations& texts);
TaskChipColors taskPriorityChipColorsOf(const Task& task, const AppThemeData& theme);
TaskChipColors taskPriorityChipColorsOf(const Task& task, const QWidget* context);
