#include "utils/format/util_date_time_parser.h"

#include "utils/format/date_pattern.h"
#include "utils/format/date_time_context.h"
#include "utils/format/iso_date_time_fields.h"

#include <QRegularExpression>
#include <QTimeZone>

#include <cstdlib>
#include <limits>

namespace {

QString local(const QDateTime& time, QStringView pattern) {
    return formatDatePattern(DateTimeContext::toLocal(time), pattern);
}

} // namespace

QString UtilDateTimeParser::formatDate(const QDateTime& time) {
    return local(time, u"dd MMM yyyy  HH:mm");
}

QString UtilDateTimeParser::formatDateShort(const QDateTime& time) {
    return local(time, u"dd MMM yyyy");
}

QString UtilDateTimeParser::formatDateWithAmPm(const QDateTime& time) {
    return local(time, u"dd MMM yyyy hh:mm a");
}

QString UtilDateTimeParser::formatDateLong(const QDateTime& time) {
    return local(time, u"d MMMM yyyy");
}

QString UtilDateTimeParser::formatDateShortAmPm(const QDateTime& time) {
    return local(time, u"d MMM yyyy h:mm a");
}

QString UtilDateTimeParser::formatDateBulletAmPm(const QDateTime& time) {
    return local(time, u"d MMM yyyy \u2022 h:mm a");
}

QString UtilDateTimeParser::formatDateDotAmPm(const QDateTime& time) {
    return local(time, u"MMM d, yyyy \u00B7 h:mm a");
}

QString UtilDateTimeParser::formatMonthDayYear(const QDateTime& time) {
    return local(time, u"MMM d, yyyy");
}

QString UtilDateTimeParser::formatDateSlash(const QDateTime& time) {
    return local(time, u"dd/MM/yyyy");
}

QString UtilDateTimeParser::formatDayMonthShort(const QDateTime& time) {
    return local(time, u"dd MMM");
}

QString UtilDateTimeParser::formatDayShortMonth(const QDateTime& time) {
    return local(time, u"d MMM");
}

QString UtilDateTimeParser::formatMonthShort(const QDateTime& time) {
    return local(time, u"MMM");
}

QString UtilDateTimeParser::formatMonthShortYear(const QDateTime& time) {
    return local(time, u"MMM yyyy");
}

QString UtilDateTimeParser::formatMonthYear(const QDateTime& time) {
    return local(time, u"MMMM yyyy");
}

QString UtilDateTimeParser::formatWeekdayShort(const QDateTime& time) {
    return local(time, u"EEE");
}

QString UtilDateTimeParser::formatWeekdayShortDay(const QDateTime& time) {
    return local(time, u"EEE d");
}

QString UtilDateTimeParser::formatWeekdayDayMonth(const QDateTime& time) {
    return local(time, u"EEEE d MMMM");
}

QString UtilDateTimeParser::formatClockTimeAmPm(const QDateTime& time) {
    return local(time, u"h:mm a");
}

QString UtilDateTimeParser::formatClockTimePaddedAmPm(const QDateTime& time) {
    return local(time, u"hh:mm a");
}

QString UtilDateTimeParser::formatClockTime24(const QDateTime& time) {
    return local(time, u"HH:mm");
}

QString UtilDateTimeParser::formatEventReminderTime(const QDateTime& time) {
    return local(time, u"MMM d 'at' HH:mm");
}

QString UtilDateTimeParser::formatDateBarTime(const QDateTime& time) {
    return local(time, u"d MMM yyyy | HH:mm");
}

QString UtilDateTimeParser::formatDraftTimestamp(const QDateTime& time) {
    return local(time, u"HH:mm | d MMMM yyyy");
}

QString UtilDateTimeParser::formatDateOnlyForApi(const QDateTime& time) {
    return formatDatePattern(time, u"yyyy-MM-dd");
}

QString UtilDateTimeParser::formatForApiAsUtc(const QDateTime& time) {
    return formatDatePattern(time.toUTC(), u"yyyy-MM-dd HH:mm:ss");
}

QString UtilDateTimeParser::formatForApiUtc(const QDateTime& time) {
    const QDateTime utc = time.toUTC();
    // Times here carry milliseconds only, so the microsecond digits are zero
    // and never written.
    return formatDatePattern(utc, u"yyyy-MM-dd'T'HH:mm:ss") + QLatin1Char('.') +
           QString::number(utc.time().msec()).rightJustified(3, QLatin1Char('0')) +
           QLatin1Char('Z');
}

namespace {

// The form servers send almost always, "yyyy-MM-ddTHH:mm:ss[.fraction](Z|±HH:mm)", read
// without the general pattern (replies carry thousands of these). Anything else gives
// an invalid time and the caller falls back to the pattern.
QDateTime parseCommonIso8601(QStringView text) {
    const std::optional<IsoDateTimeFields> fields =
        readIsoDateTimeFields(text, std::numeric_limits<int>::max());
    if (!fields || !fields->date.isValid() || !fields->time.isValid()) {
        return {};
    }
    if (fields->zone == IsoDateTimeFields::Zone::utc) {
        return QDateTime(fields->date, fields->time, QTimeZone::utc());
    }
    if (fields->zone == IsoDateTimeFields::Zone::offset && fields->offsetWithColon) {
        return QDateTime(fields->date, fields->time, QTimeZone(fields->offsetSeconds));
    }
    return {};
}

} // namespace

QDateTime UtilDateTimeParser::parseIso8601(const QString& text) {
    if (QDateTime common = parseCommonIso8601(text); common.isValid()) {
        return common;
    }
    static const QRegularExpression pattern(QStringLiteral(
        R"(^([+-]?\d{4,6})-?(\d\d)-?(\d\d)(?:[T ](\d\d)(?::?(\d\d)(?::?(\d\d)(?:[.,](\d+))?)?)?)"
        R"(\s*(Z|z|[+-]\d\d(?::?\d\d)?)?)?$)"));
    const QRegularExpressionMatch m = pattern.match(text.trimmed());
    if (!m.hasMatch()) {
        return {};
    }
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    const int hour = m.captured(4).toInt();
    const int minute = m.captured(5).toInt();
    const int second = m.captured(6).toInt();
    const int ms = (m.captured(7) + QStringLiteral("000")).left(3).toInt();
    // 24:00 is the end of the day.
    const bool endOfDay = hour == 24 && minute == 0 && second == 0 && ms == 0;
    const QTime clock(endOfDay ? 0 : hour, minute, second, ms);
    if (!date.isValid() || !clock.isValid()) {
        return {};
    }
    const QString zone = m.captured(8);
    QDateTime result;
    if (zone.isEmpty()) {
        result = QDateTime(date, clock, DateTimeContext::zone());
    } else if (zone.compare(QLatin1String("Z"), Qt::CaseInsensitive) == 0) {
        result = QDateTime(date, clock, QTimeZone::utc());
    } else {
        const QString digits = QString(zone).remove(QLatin1Char(':'));
        const int hours = digits.mid(1, 2).toInt();
        const int minutes = digits.size() > 3 ? digits.mid(3, 2).toInt() : 0;
        const int offset =
            (hours * 3600 + minutes * 60) * (zone.startsWith(QLatin1Char('-')) ? -1 : 1);
        result = QDateTime(date, clock, QTimeZone(offset));
    }
    return endOfDay ? result.addDays(1) : result;
}

QString UtilDateTimeParser::formatChatTimestamp(const QString& text) {
    const QDateTime parsed = parseIso8601(text);
    if (!parsed.isValid()) {
        return text;
    }
    const QDateTime time = DateTimeContext::toLocal(parsed);
    const QDate today = DateTimeContext::toLocal(DateTimeContext::now()).date();
    return formatDatePattern(time, time.date() == today ? u"h:mm a" : u"MMM d");
}

QString UtilDateTimeParser::formatGmtOffset(std::chrono::milliseconds offset) {
    const long long totalMinutes =
        std::llabs(std::chrono::duration_cast<std::chrono::minutes>(offset).count());
    const long long hours = totalMinutes / 60;
    const long long minutes = totalMinutes % 60;
    QString out = QStringLiteral("GMT") +
                  (offset.count() < 0 ? QLatin1Char('-') : QLatin1Char('+')) +
                  QString::number(hours);
    if (minutes != 0) {
        out += QLatin1Char(':') + QString::number(minutes).rightJustified(2, QLatin1Char('0'));
    }
    return out;
}
