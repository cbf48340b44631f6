#include "utils/format/date_pattern.h"

#include <cstddef>

namespace {

const char* const kMonths[] = {"January",   "February", "March",    "April",
                               "May",       "June",     "July",     "August",
                               "September", "October",  "November", "December"};
const char* const kWeekdays[] = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                 "Friday", "Saturday", "Sunday"};

// The name at a one-based month or weekday number; none outside the table (an invalid date
// has month and weekday 0).
template <std::size_t N> QString nameAt(const char* const (&names)[N], int number) {
    if (number < 1 || number > int(N)) {
        return {};
    }
    return QString::fromLatin1(names[number - 1]);
}

QString padded(int value, qsizetype width) {
    return QString::number(value).rightJustified(width, QLatin1Char('0'));
}

QString field(QChar letter, qsizetype count, const QDate& date, const QTime& clock) {
    switch (letter.unicode()) {
    case 'd':
        return padded(date.day(), count);
    case 'M': {
        const QString name = nameAt(kMonths, date.month());
        return count >= 4 ? name : count == 3 ? name.left(3) : padded(date.month(), count);
    }
    case 'y':
        return count == 2 ? padded(date.year() % 100, 2) : padded(date.year(), count);
    case 'E': {
        const QString name = nameAt(kWeekdays, date.dayOfWeek());
        return count >= 4 ? name : name.left(3);
    }
    case 'h': {
        const int hour = clock.hour() % 12;
        return padded(hour == 0 ? 12 : hour, count);
    }
    case 'H':
        return padded(clock.hour(), count);
    case 'm':
        return padded(clock.minute(), count);
    case 's':
        return padded(clock.second(), count);
    case 'a':
        return clock.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
    default:
        return QString(count, letter);
    }
}

} // namespace

QString formatDatePattern(const QDateTime& time, QStringView pattern) {
    // As QDateTime::toString: an invalid time has no text.
    if (!time.isValid()) {
        return {};
    }
    const QDate date = time.date();
    const QTime clock = time.time();
    QString out;
    out.reserve(pattern.size() + 8);
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern.at(i);
        if (c == QLatin1Char('\'')) {
            if (i + 1 < pattern.size() && pattern.at(i + 1) == QLatin1Char('\'')) {
                out += c;
                i += 2;
                continue;
            }
            const qsizetype end = pattern.indexOf(QLatin1Char('\''), i + 1);
            const qsizetype stop = end < 0 ? pattern.size() : end;
            out += pattern.mid(i + 1, stop - i - 1);
            i = stop + 1;
            continue;
        }
        if (!c.isLetter()) {
            out += c;
            ++i;
            continue;
        }
        qsizetype count = 1;
        while (i + count < pattern.size() && pattern.at(i + count) == c) {
            ++count;
        }
        out += field(c, count, date, clock);
        i += count;
    }
    return out;
}
