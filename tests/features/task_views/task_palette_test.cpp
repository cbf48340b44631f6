#include "features/task/domain/entities/task.h"
#include "features/task/presentation/widgets/task_palette.h"
#include "l10n/app_localizations.h"
#include "shared/theme/app_theme.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace {

QColor argb(QRgb value) {
    return QColor::fromRgba(value);
}

struct ChipCase {
    const char* name;
    TaskPriority priority;
    bool dated;
    bool dark;
    QString label;
    // Resolved against the theme of the case.
    std::function<TaskChipColors(const AppThemeData&)> expected;
};

TaskChipColors brandChip(const AppThemeData& t) {
    return {t.colors.brandTintBg, t.colors.fieldBorder, t.colors.brandText};
}

TaskChipColors scheduledChip(const AppThemeData& t) {
    return {t.colors.infoBg, t.colors.infoText, t.colors.infoText};
}

TaskChipColors lowChip(const AppThemeData&) {
    return {argb(0xFFF0F0F2), QColor(Qt::transparent), argb(0xFF8A8A8A)};
}

TaskChipColors highChip(const AppThemeData&) {
    return {argb(0xFFFFF1DE), QColor(Qt::transparent), argb(0xFFF2994A)};
}

TaskChipColors urgentChip(const AppThemeData& t) {
    return {t.colorScheme.surface, argb(0xFFC60D0D), argb(0xFFC60D0D)};
}

} // namespace

// Every priority with and without a due date, in both themes: a dated task always wears the
// scheduled chip whatever its urgency; the brand and info roles follow the theme, the urgency
// colours do not.
TEST(TaskPaletteTest, PriorityChipOfEveryPriorityDatedOrNotInBothThemes) {
    const AppLocalizations& texts = AppLocalizations::orEnglish(nullptr);
    const QList<ChipCase> cases = {
        {"low", TaskPriority::low, false, false, "Low", lowChip},
        {"medium", TaskPriority::medium, false, false, "Normal", brandChip},
        {"high", TaskPriority::high, false, false, "High", highChip},
        {"urgent", TaskPriority::urgent, false, false, "Urgent", urgentChip},
        {"low dated", TaskPriority::low, true, false, "Schedule", scheduledChip},
        {"medium dated", TaskPriority::medium, true, false, "Schedule", scheduledChip},
        {"high dated", TaskPriority::high, true, false, "Schedule", scheduledChip},
        {"urgent dated", TaskPriority::urgent, true, false, "Schedule", scheduledChip},
        {"low dark", TaskPriority::low, false, true, "Low", lowChip},
        {"medium dark", TaskPriority::medium, false, true, "Normal", brandChip},
        {"high dark", TaskPriority::high, false, true, "High", highChip},
        {"urgent dark", TaskPriority::urgent, false, true, "Urgent", urgentChip},
        {"urgent dated dark", TaskPriority::urgent, true, true, "Schedule", scheduledChip},
        {"medium dated dark", TaskPriority::medium, true, true, "Schedule", scheduledChip},
    };
    const AppThemeData light = AppTheme::lightTheme();
    const AppThemeData dark = AppTheme::darkTheme();
    for (const ChipCase& c : cases) {
        SCOPED_TRACE(c.name);
        const AppThemeData& theme = c.dark ? dark : light;
        Task task;
        task.priority = c.priority;
        if (c.dated) {
            task.dueAt = QDateTime::currentDateTime().addDays(2);
        }
        EXPECT_EQ(taskPriorityChipLabel(task, texts), c.label);
        EXPECT_EQ(taskPriorityChipColorsOf(task, theme), c.expected(theme));
        // The undated chip is exactly the priority's own entry.
        if (!c.dated) {
            EXPECT_EQ(taskPriorityChipColors(c.priority, theme), c.expected(theme));
        }
    }
    // The light theme's brand and info roles are the documented values.
    EXPECT_EQ(taskPriorityChipColors(TaskPriority::medium, light),
              (TaskChipColors{argb(0xFFEBEDFF), argb(0xFF979DD6), argb(0xFF1D2AA6)}));
    EXPECT_EQ(taskScheduledChipColors(light),
              (TaskChipColors{argb(0xFFE0F2FE), argb(0xFF0369A1), argb(0xFF0369A1)}));
    EXPECT_EQ(taskPriorityChipColors(TaskPriority::urgent, light).background,
              light.colorScheme.surface);
    // The dark theme gives its own brand roles, not the light literals.
    EXPECT_NE(taskPriorityChipColors(TaskPriority::medium, dark).background, argb(0xFFEBEDFF));
}

// The schedule pill is red only while the task is open and past due; a completed task past
// its date keeps the brand pill.
TEST(TaskPaletteTest, SchedulePillIsRedOnlyForAnOpenOverdueTask) {
    struct Case {
        const char* name;
        TaskStatus status;
        int dueInDays;
        bool dark;
        bool red;
    };
    const Case cases[] = {
        {"open overdue", TaskStatus::open, -1, false, true},
        {"open overdue dark", TaskStatus::open, -1, true, true},
        {"completed overdue", TaskStatus::completed, -1, false, false},
        {"verified overdue dark", TaskStatus::verified, -1, true, false},
        {"open not yet due", TaskStatus::open, 1, false, false},
        {"open not yet due dark", TaskStatus::open, 1, true, false},
    };
    const QDateTime now = QDateTime::currentDateTime();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const AppThemeData theme = c.dark ? AppTheme::darkTheme() : AppTheme::lightTheme();
        Task task;
        task.status = c.status;
        task.boardStatus = WorkRequestBoardStatus::ongoing;
        task.dueAt = now.addDays(c.dueInDays);
        const TaskScheduleColors shown = taskScheduleChipColors(task.isOverdueAt(now), theme);
        const TaskScheduleColors expected =
            c.red ? TaskScheduleColors{argb(0xFFFFE9E9), argb(0xFFC60D0D)}
                  : TaskScheduleColors{theme.colors.brandTintBg, theme.colors.brandText};
        EXPECT_EQ(shown, expected);
    }
}
