#pragma once

#include <QDateTime>
#include <QString>

#include <chrono>

// The date and time texts that screens show and requests carry. Unless a
// method says otherwise the time is shown in the local time zone, with
// English month and weekday names whatever the interface language.
class UtilDateTimeParser {
public:
    static QString formatDate(const QDateTime& time);                // dd MMM yyyy  HH:mm
    static QString formatDateShort(const QDateTime& time);           // dd MMM yyyy
    static QString formatDateWithAmPm(const QDateTime& time);        // dd MMM yyyy hh:mm a
    static QString formatDateLong(const QDateTime& time);            // d MMMM yyyy
    static QString formatDateShortAmPm(const QDateTime& time);       // d MMM yyyy h:mm a
    static QString formatDateBulletAmPm(const QDateTime& time);      // d MMM yyyy • h:mm a
    static QString formatDateDotAmPm(const QDateTime& time);         // MMM d, yyyy · h:mm a
    static QString formatMonthDayYear(const QDateTime& time);        // MMM d, yyyy
    static QString formatDateSlash(const QDateTime& time);           // dd/MM/yyyy
    static QString formatDayMonthShort(const QDateTime& time);       // dd MMM
    static QString formatDayShortMonth(const QDateTime& time);       // d MMM
    static QString formatMonthShort(const QDateTime& time);          // MMM
    static QString formatMonthShortYear(const QDateTime& time);      // MMM yyyy
    static QString formatMonthYear(const QDateTime& time);           // MMMM yyyy
    static QString formatWeekdayShort(const QDateTime& time);        // EEE
    static QString formatWeekdayShortDay(const QDateTime& time);     // EEE d
    static QString formatWeekdayDayMonth(const QDateTime& time);     // EEEE d MMMM
    static QString formatClockTimeAmPm(const QDateTime& time);       // h:mm a
    static QString formatClockTimePaddedAmPm(const QDateTime& time); // hh:mm a
    static QString formatClockTime24(const QDateTime& time);         // HH:mm
    static QString formatEventReminderTime(const QDateTime& time);   // MMM d 'at' HH:mm
    static QString formatDateBarTime(const QDateTime& time);         // d MMM yyyy | HH:mm
    static QString formatDraftTimestamp(const QDateTime& time);      // HH:mm | d MMMM yyyy

    // yyyy-MM-dd of the time as given (no zone conversion): request dates.
    static QString formatDateOnlyForApi(const QDateTime& time);
    // yyyy-MM-dd HH:mm:ss in UTC: request date-times.
    static QString formatForApiAsUtc(const QDateTime& time);
    // ISO 8601 in UTC with milliseconds and "Z".
    static QString formatForApiUtc(const QDateTime& time);

    // A chat list's time: "h:mm a" today, else "MMM d"; text that is not an
    // ISO 8601 date-time comes back unchanged.
    static QString formatChatTimestamp(const QString& text);
    // "GMT+6:30", "GMT-5", "GMT+0".
    static QString formatGmtOffset(std::chrono::milliseconds offset);

    // An ISO 8601 date or date-time ("T" or a blank between date and time,
    // fractions of a second, "Z" or an offset; none: local time). Invalid
    // when it does not parse.
    static QDateTime parseIso8601(const QString& text);
};
