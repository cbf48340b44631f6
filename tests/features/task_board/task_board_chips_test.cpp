/*
 * Checks the wording, colours and geometry of the chips on a task card, without a board around
 * them. The palette and the due-date tests each run a table of cases through the light and the
 * dark theme. In the palette table a colour is either fixed or a role, and a role is looked up in
 * the theme of the current round. The last two tests measure chips: first a reference chip without
 * a code and with one too long to fit, then the priority chip as a widget.
 */
#include "features/task/presentation/widgets/board/task_chip_look.h"
#include "features/task/presentation/widgets/board/task_priority_chip.h"
#include "l10n/app_localizations.h"
#include "shared/theme/app_theme.h"
#include "utils/format/util_date_time_parser.h"

#include <QDateTime>

#include <gtest/gtest.h>

namespace {

// The theme roles an expected colour can follow; `none` marks a colour that stays the same in both
// themes.
enum class Themed { none, brandTint, brandBorder, brand, surface, infoTint, infoInk };

// `none` yields an invalid QColor, so Expected::in deals with it before calling here. Without a
// default label, a compiler can warn when a new role is left out of the switch.
QColor themedColour(Themed themed, const AppThemeData& theme) {
    switch (themed) {
    case Themed::brandTint:
        return theme.colors.brandTintBg;
    case Themed::brandBorder:
        return theme.colors.fieldBorder;
    case Themed::brand:
        return theme.colors.brandText;
    case Themed::surface:
        return theme.colorScheme.surface;
    case Themed::infoTint:
        return theme.colors.infoBg;
    case Themed::infoInk:
        return theme.colors.infoText;
    case Themed::none:
        break;
    }
    return {};
}

// A fixed colour, or the theme's colour of a role.
struct Expected {
    // Packed as 0xAARRGGBB and read only while `themed` is none. The default 0 has alpha 0, so it
    // means no visible colour rather than black.
    QRgb fixed = 0;
    Themed themed = Themed::none;
    QColor in(const AppThemeData& theme) const {
        // fromRgba keeps the alpha byte; the QColor(QRgb) constructor ignores it and would turn
        // 0x00000000 into opaque black.
        return themed == Themed::none ? QColor::fromRgba(fixed) : themedColour(themed, theme);
    }
};

struct ChipCase {
    TaskPriority priority;
    bool hasDueDate;
    const char* text;
    Expected background;
    Expected border;
    Expected ink;
};

// A lone number in braces is a fixed colour, while in {0, role} the 0 is a filler that is not
// read. Each of the four priorities has one row without a due date and one with it.
const ChipCase chipCases[] = {
    {TaskPriority::low, false, "Low", {0xFFF0F0F2}, {0x00000000}, {0xFF8A8A8A}},
    {TaskPriority::medium,
     false,
     "Normal",
     {0, Themed::brandTint},
     {0, Themed::brandBorder},
     {0, Themed::brand}},
    {TaskPriority::high, false, "High", {0xFFFFF1DE}, {0x00000000}, {0xFFF2994A}},
    {TaskPriority::urgent, false, "Urgent", {0, Themed::surface}, {0xFFC60D0D}, {0xFFC60D0D}},
    // A due date hides the urgency behind "Schedule", whatever the priority.
    {TaskPriority::low,
     true,
     "Schedule",
     {0, Themed::infoTint},
     {0, Themed::infoInk},
     {0, Themed::infoInk}},
    {TaskPriority::medium,
     true,
     "Schedule",
     {0, Themed::infoTint},
     {0, Themed::infoInk},
     {0, Themed::infoInk}},
    {TaskPriority::high,
     true,
     "Schedule",
     {0, Themed::infoTint},
     {0, Themed::infoInk},
     {0, Themed::infoInk}},
    {TaskPriority::urgent,
     true,
     "Schedule",
     {0, Themed::infoTint},
     {0, Themed::infoInk},
     {0, Themed::infoInk}},
};

// Only the status and the due time vary between callers. An invalid QDateTime stands for a task
// with no due date.
Task dueTask(TaskStatus status, const QDateTime& due) {
    Task task;
    task.id = QStringLiteral("t1");
    task.trackingCode = QStringLiteral("TSK-1");
    task.status = status;
    task.boardStatus = WorkRequestBoardStatus::ongoing;
    task.dueAt = due;
    return task;
}

} // namespace

TEST(TaskBoardChipsTest, PriorityChipsFollowThePaletteInBothThemes) {
    const AppLocalizations& texts = AppLocalizations::orEnglish(nullptr);
    for (const AppThemeData& theme : {AppTheme::lightTheme(), AppTheme::darkTheme()}) {
        for (const ChipCase& c : chipCases) {
            // Four rows share the text "Schedule", so the trace also names the priority to tell a
            // failing row from the others.
            SCOPED_TRACE(::testing::Message()
                         << (theme.isDark() ? "dark " : "light ") << c.text << " "
                         << task_enums::toString(c.priority).toStdString());
            const TaskPillLook look =
                task_chip_look::priority(c.priority, c.hasDueDate, theme, texts);
            EXPECT_EQ(look.text, QString::fromLatin1(c.text));
            EXPECT_EQ(look.background, c.background.in(theme));
            // QColor equality compares the colour channels even when alpha is 0. Both sides are
            // therefore folded to Qt::transparent first, so that two invisible borders match
            // whatever their red, green and blue are.
            EXPECT_EQ(look.border.alpha() == 0 ? QColor(Qt::transparent) : look.border,
                      c.border.in(theme).alpha() == 0 ? QColor(Qt::transparent)
                                                      : c.border.in(theme));
            EXPECT_EQ(look.ink, c.ink.in(theme));
        }
    }
    // The light theme's named roles, as the board shows them.
    const AppThemeData light = AppTheme::lightTheme();
    // The loop takes role colours from the theme itself and would still pass if the palette
    // changed. These literals pin two of them for the light theme.
    EXPECT_EQ(task_chip_look::priority(TaskPriority::medium, false, light, texts).background,
              QColor::fromRgba(0xFFEBEDFF));
    EXPECT_EQ(task_chip_look::priority(TaskPriority::urgent, true, light, texts).background,
              QColor::fromRgba(0xFFE0F2FE));
}

TEST(TaskBoardChipsTest, TheSchedulePillIsRedOnlyForAnOpenOverdueTask) {
    // A fixed noon is handed to schedule() below, so "overdue" does not depend on the day the test
    // runs: the due times are noon on 27 and 29 December.
    const QDateTime now(QDate(2026, 12, 28), QTime(12, 0));
    const QDateTime yesterday = now.addDays(-1);
    const QDateTime tomorrow = now.addDays(1);
    struct Case {
        const char* name;
        TaskStatus status;
        QDateTime due;
        bool red;
    };
    // The completed and verified rows share the due time of the first row, so the status alone
    // must turn the red off.
    const Case cases[] = {
        {"open, overdue", TaskStatus::open, yesterday, true},
        {"open, due tomorrow", TaskStatus::open, tomorrow, false},
        {"completed, overdue", TaskStatus::completed, yesterday, false},
        {"verified, overdue", TaskStatus::verified, yesterday, false},
    };
    for (const AppThemeData& theme : {AppTheme::lightTheme(), AppTheme::darkTheme()}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << (theme.isDark() ? "dark " : "light ") << c.name);
            const TaskPillLook look =
                task_chip_look::schedule(dueTask(c.status, c.due), now, theme);
            // Red is the same literal in both themes; the normal look follows the theme.
            EXPECT_EQ(look.background,
                      c.red ? QColor::fromRgba(0xFFFFE9E9) : theme.colors.brandTintBg);
            EXPECT_EQ(look.ink, c.red ? QColor::fromRgba(0xFFC60D0D) : theme.colors.brandText);
            EXPECT_EQ(look.text, UtilDateTimeParser::formatDateWithAmPm(c.due));
            EXPECT_EQ(look.icon, QStringLiteral("assets/svgs/stopwatch_icon.svg"));
        }
    }
}

TEST(TaskBoardChipsTest, AnEmptyTrackingCodeLeavesAnIconOnlyChipThatStillFits) {
    Task task = dueTask(TaskStatus::open, QDateTime());
    task.trackingCode.clear();
    const AppThemeData theme = AppTheme::lightTheme();
    const QFont font = task_chip_look::chipFont(theme);
    const TaskPillLook look = task_chip_look::reference(task, theme);
    EXPECT_TRUE(look.text.isEmpty());
    const qreal width = task_chip_look::naturalWidth(look, font);
    // Padding on both sides plus the icon and nothing more: no gap may be reserved for the text
    // that is missing.
    EXPECT_EQ(width, 2 * task_chip_look::kPadding + task_chip_look::kIconSize);
    const task_chip_look::LaidPill pill =
        task_chip_look::lay(look, QRectF(0, 0, width, task_chip_look::kChipHeight), font);
    EXPECT_TRUE(pill.line.isNull());
    EXPECT_TRUE(QRectF(0, 0, width, task_chip_look::kChipHeight).contains(pill.iconBox));

    // A long code is cut to the room the card leaves it.
    task.trackingCode = QString(80, QLatin1Char('W'));
    const task_chip_look::LaidPill cut =
        task_chip_look::lay(task_chip_look::reference(task, theme), QRectF(0, 0, 120, 24), font);
    // The text has to end before the right padding of the 120 px pill; the extra 1 allows for a
    // pixel of rounding.
    EXPECT_LE(cut.textBox.right(), 120 - task_chip_look::kPadding + 1);
}

TEST(TaskBoardChipsTest, ThePriorityChipWidgetHugsItsLabel) {
    // Both chips are urgent, so the due-date flag alone accounts for the different label and
    // width.
    TaskPriorityChip urgent(TaskPriority::urgent, false);
    TaskPriorityChip scheduled(TaskPriority::urgent, true);
    EXPECT_EQ(urgent.look().text, QStringLiteral("Urgent"));
    EXPECT_EQ(scheduled.look().text, QStringLiteral("Schedule"));
    EXPECT_EQ(urgent.sizeHint().height(), task_chip_look::kChipHeight);
    EXPECT_GT(scheduled.sizeHint().width(), urgent.sizeHint().width()) << "a longer label";
}
