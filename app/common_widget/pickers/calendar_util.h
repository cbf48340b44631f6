#pragma once

#include "common_widget/pickers/time_picker_entry_mode.h"

#include <QString>
#include <QTime>

#include <QCoroFwd>

#include <optional>

class QWidget;

class CalendarUtil {
public:
    // Opens the time picker dialog on `context`'s navigator, starting at
    // `initial` (00:00 when none), on the 24-hour clock exactly when
    // `use24HourFormat`. The picked time, or nothing when it was dismissed.
    static QCoro::Task<std::optional<QTime>>
    showCustomTimePicker(QWidget* context, std::optional<QTime> initial,
                         TimePickerEntryMode entryMode = TimePickerEntryMode::dial,
                         std::optional<QString> helpText = std::nullopt,
                         bool use24HourFormat = true);
};
