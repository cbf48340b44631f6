/*
 * Formats a time as fixed-width ISO 8601 text in UTC.
 */
#include "model/iso_time.h"

namespace faultwick {

QString toIsoUtc(const QDateTime& time) {
    // Converted before the split, as the date can shift: 00:30 on 1 January at +02:00 is 22:30 on
    // 31 December.
    const QDateTime utc = time.toUTC();
    const QDate date = utc.date();
    const QTime clock = utc.time();
    const int year = date.year();
    QString yearText;
    // Year 33 gives "0033", 12024 gives "+012024" and -44 gives "-000044".
    if (year >= 0 && year <= 9999) {
        yearText = QStringLiteral("%1").arg(year, 4, 10, QLatin1Char('0'));
    } else {
        yearText = (year < 0 ? QStringLiteral("-") : QStringLiteral("+")) +
                   QStringLiteral("%1").arg(qAbs(year), 6, 10, QLatin1Char('0'));
    }
    return QStringLiteral("%1-%2-%3T%4:%5:%6.%7Z")
        .arg(yearText)
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(clock.hour(), 2, 10, QLatin1Char('0'))
        .arg(clock.minute(), 2, 10, QLatin1Char('0'))
        .arg(clock.second(), 2, 10, QLatin1Char('0'))
        .arg(clock.msec(), 3, 10, QLatin1Char('0'));
}

} // namespace faultwick
