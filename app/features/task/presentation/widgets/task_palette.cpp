/*
 * Picks the colours and label of task chips from a task's priority, its due date and the current
 * theme. The functions that take theme data do the choosing, and the widget overloads look up the
 * widget's theme and forward to them. A due date is tested before the priority, in the label and
 * in the colours alike, so the two agree for one task.
 */
#include "features/task/presentation/widgets/task_palette.h"

#include "features/task/domain/entities/task.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/todo_texts.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"

#include <QtGui/qrgb.h>

namespace {

constexpr QRgb kLowFill = 0xFFF0F0F2;
constexpr QRgb kLowText = 0xFF8A8A8A;
constexpr QRgb kHighFill = 0xFFFFF1DE;
constexpr QRgb kHighText = 0xFFF2994A;
constexpr QRgb kUrgentInk = 0xFFC60D0D;
constexpr QRgb kOverdueFill = 0xFFFFE9E9;

// taskPriorityChipLabel casts one enum to the other by value; this stops the build if either end
// of the two scales drifts apart.
static_assert(int(TaskPriority::low) == int(WorkRequestPriority::low) &&
              int(TaskPriority::urgent) == int(WorkRequestPriority::urgent));

} // namespace

TaskChipColors taskPriorityChipColors(TaskPriority priority, const AppThemeData& theme) {
    switch (priority) {
    case TaskPriority::low:
        return {QColor::fromRgba(kLowFill), QColor(Qt::transparent), QColor::fromRgba(kLowText)};
    case TaskPriority::high:
        return {QColor::fromRgba(kHighFill), QColor(Qt::transparent), QColor::fromRgba(kHighText)};
    case TaskPriority::urgent:
        // Urgent is the outlined chip: the theme's surface as fill, with one red for both border
        // and text, where low and high have a tinted fill and a transparent border.
        return {theme.colorScheme.surface, QColor::fromRgba(kUrgentInk),
                QColor::fromRgba(kUrgentInk)};
    // Medium leaves the switch for the brand colours below, which also serve as the result for a
    // value outside the enum.
    case TaskPriority::medium:
        break;
    }
    return {theme.colors.brandTintBg, theme.colors.fieldBorder, theme.colors.brandText};
}

// The theme is looked up at the call and the colours are returned by value, so a widget has to ask
// again after a theme change.
TaskChipColors taskPriorityChipColors(TaskPriority priority, const QWidget* context) {
    return taskPriorityChipColors(priority, ThemeController::themeOf(context));
}

TaskChipColors taskScheduledChipColors(const AppThemeData& theme) {
    return {theme.colors.infoBg, theme.colors.infoText, theme.colors.infoText};
}

TaskChipColors taskScheduledChipColors(const QWidget* context) {
    return taskScheduledChipColors(ThemeController::themeOf(context));
}

TaskScheduleColors taskScheduleChipColors(bool overdue, const AppThemeData& theme) {
    if (overdue) {
        return {QColor::fromRgba(kOverdueFill), QColor::fromRgba(kUrgentInk)};
    }
    return {theme.colors.brandTintBg, theme.colors.brandText};
}

TaskScheduleColors taskScheduleChipColors(bool overdue, const QWidget* context) {
    return taskScheduleChipColors(overdue, ThemeController::themeOf(context));
}

QString taskPriorityChipLabel(const Task& task, const AppLocalizations& texts) {
    // The due date wins: an urgent task with a due date reads as scheduled, not urgent.
    // taskPriorityChipColorsOf makes the same test, so change both together.
    if (task.dueAt) {
        return texts.todoTexts().task_priority_schedule();
    }
    // The task priorities are the ticket priorities, value for value.
    return WorkRequestPriorityApi::localizedTitle(static_cast<WorkRequestPriority>(task.priority),
                                                  texts);
}

TaskChipColors taskPriorityChipColorsOf(const Task& task, const AppThemeData& theme) {
    return task.dueAt ? taskScheduledChipColors(theme)
                      : taskPriorityChipColors(task.priority, theme);
}

TaskChipColors taskPriorityChipColorsOf(const Task& task, const QWidget* context) {
    return taskPriorityChipColorsOf(task, ThemeController::themeOf(context));
}
