/*
 * Turns a task's data and the theme into the text, icon and colours of a pill, without painting
 * anything. Each builder fills a fresh TaskPillLook from its arguments and keeps no state, so a
 * caller has to ask again after the task, theme or language changes.
 */
#include "features/task/presentation/widgets/board/task_chip_look.h"

#include "features/request_ticket/domain/entities/request_ticket_enums.h"
#include "features/task/presentation/widgets/task_palette.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/todo_texts.h"
#include "shared/theme/app_theme.h"

namespace task_chip_look {

namespace {

// Lets tasks borrow the localized priority titles of tickets. Medium leaves the switch and shares
// the final return, which also catches a value outside the enum.
WorkRequestPriority asTicketPriority(TaskPriority priority) {
    switch (priority) {
    case TaskPriority::low:
        return WorkRequestPriority::low;
    case TaskPriority::high:
        return WorkRequestPriority::high;
    case TaskPriority::urgent:
        return WorkRequestPriority::urgent;
    case TaskPriority::medium:
        break;
    }
    return WorkRequestPriority::medium;
}

} // namespace

TaskPillLook priority(TaskPriority priority, bool hasDueDate, const AppThemeData& theme,
                      const AppLocalizations& texts) {
    // The same flag picks the colours here and the words below, so the two choices have to stay in
    // step. An urgent task with a due date looks just like a low one with a due date.
    const TaskChipColors colors =
        hasDueDate ? taskScheduledChipColors(theme) : taskPriorityChipColors(priority, theme);
    TaskPillLook look;
    look.text = hasDueDate
                    ? texts.todoTexts().task_priority_schedule()
                    : WorkRequestPriorityApi::localizedTitle(asTicketPriority(priority), texts);
    look.background = colors.background;
    look.border = colors.border;
    look.ink = colors.text;
    return look;
}

TaskPillLook reference(const Task& task, const AppThemeData& theme) {
    TaskPillLook look;
    look.icon = QStringLiteral("assets/svgs/ticket_icon.svg");
    look.text = task.trackingCode;
    look.background = theme.colors.brandTintBg;
    look.border = Qt::transparent;
    look.ink = theme.colors.brandText;
    return look;
}

TaskPillLook schedule(const Task& task, const QDateTime& now, const AppThemeData& theme) {
    // Only the colours depend on `now`; the text is the due time either way.
    const TaskScheduleColors colors = taskScheduleChipColors(task.isOverdueAt(now), theme);
    TaskPillLook look;
    look.icon = QStringLiteral("assets/svgs/stopwatch_icon.svg");
    look.text = task.formattedDueAt();
    look.background = colors.background;
    look.border = Qt::transparent;
    look.ink = colors.ink;
    look.centred = true;
    return look;
}

} // namespace task_chip_look
