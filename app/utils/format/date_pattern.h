#pragma once

#include <QDateTime>
#include <QString>
#include <QStringView>

// Formats the date and clock time of `time` as they stand (no zone
// conversion) with a date pattern: d dd M MM MMM MMMM y yyyy E EEE EEEE
// h hh H HH m mm s ss a, text in single quotes literal ('' a quote). Month
// and weekday names and AM/PM are English.
QString formatDatePattern(const QDateTime& time, QStringView pattern);
