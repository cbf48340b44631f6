#pragma once

#include "common_widget/board/painted_pill.h"
#include "features/task/domain/entities/task.h"
#include "features/task/domain/entities/task_enums.h"

#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QRectF>
#include <QSizeF>
#include <QString>

class AppLocalizations;
class QPainter;
struct AppThemeData;

// The chips of tasks are the common painted pills.
using TaskPillLook = PaintedPillLook;

namespace task_chip_look {

using painted_pill::kChipHeight;
using painted_pill::kIconGap;
using painted_pill::kIconSize;
using painted_pill::kPadding;
using painted_pill::kPillHeight;

using painted_pill::advance;
using painted_pill::chipFont;
using painted_pill::fitted;
using painted_pill::LaidPill;
using painted_pill::lay;
using painted_pill::line;
using painted_pill::naturalWidth;
using painted_pill::paint;
using painted_pill::paintIcon;

// "Schedule" in the scheduled colours whenever the task has a due date: the pill says a
// time is set, whatever the urgency.
TaskPillLook priority(TaskPriority priority, bool hasDueDate, const AppThemeData& theme,
                      const AppLocalizations& texts);
TaskPillLook reference(const Task& task, const AppThemeData& theme);
// Red while the task is overdue at `now`.
TaskPillLook schedule(const Task& task, const QDateTime& now, const AppThemeData& theme);

} // namespace task_chip_look
