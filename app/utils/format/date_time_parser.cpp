#include "utils/format/date_time_parser.h"

#include "l10n/app_localizations.h"
#include "l10n/texts/shell_texts.h"
#include "utils/format/date_time_context.h"
#include "utils/format/util_date_time_parser.h"

#include <QStringList>

namespace {

struct Elapsed {
    qint64 seconds;
    qint64 minutes;
    qint64 hours;
    qint64 days;
};

// Now minus `time`, cut toward zero.
Elapsed elapsedSince(const QDateTime& time) {
    const qint64 ms = time.msecsTo(DateTimeContext::now());
    return {ms / 1000, ms / 60000, ms / 3600000, ms / 86400000};
}

QString twoDigits(qint64 value) {
    return QString::number(value).rightJustified(2, QLatin1Char('0'));
}

QString plural(qint64 count, const char* unit) {
    return QString::number(count) + QLatin1Char(' ') + QLatin1String(unit) +
           (count >= 2 ? QStringLiteral("s") : QString());
}

} // namespace

QString lastSeenAgo(const QDateTime& time) {
    const Elapsed e = elapsedSince(time);
    if (e.seconds < 60) {
        return QStringLiteral("just now");
    }
    if (e.minutes < 60) {
        return QString::number(e.minutes) + QStringLiteral("m ago");
    }
    if (e.hours < 24) {
        return QString::number(e.hours) + QStringLiteral("h ago");
    }
    return plural(e.days, "day") + QStringLiteral(" ago");
}

QString timeAgo(const QDateTime& time) {
    const Elapsed e = elapsedSince(time);
    if (e.seconds < 60) {
        return QStringLiteral("Just now");
    }
    if (e.minutes < 60) {
        return QString::number(e.minutes) + QStringLiteral(" min ago");
    }
    if (e.hours < 24) {
        return plural(e.hours, "hour") + QStringLiteral(" ago");
    }
    if (e.days > 6) {
        return UtilDateTimeParser::formatDateShort(time);
    }
    return plural(e.days, "day") + QStringLiteral(" ago");
}

QString formatMessageTimestamp(const QDateTime& time) {
    return elapsedSince(time).hours > 23 ? UtilDateTimeParser::formatDateWithAmPm(time)
                                         : timeAgo(time);
}

QString formatHmsDuration(std::chrono::milliseconds duration) {
    const qint64 seconds = duration.count() / 1000;
    const qint64 minutes = seconds / 60;
    const qint64 hours = minutes / 60;
    return twoDigits(hours) + QLatin1Char(':') + twoDigits(minutes - 60 * hours) +
           QLatin1Char(':') + twoDigits(seconds - 60 * minutes);
}

QString formatMsDuration(std::chrono::milliseconds duration) {
    const qint64 seconds = duration.count() / 1000;
    const qint64 minutes = seconds / 60;
    return twoDigits(minutes) + QLatin1Char(':') + twoDigits(seconds - 60 * minutes);
}

std::chrono::milliseconds parseClockDuration(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        return {};
    }
    const QStringList parts = trimmed.split(QLatin1Char(':'));
    if (parts.size() < 2 || parts.size() > 3) {
        return {};
    }
    qint64 values[3] = {0, 0, 0};
    const qsizetype offset = 3 - parts.size();
    for (qsizetype i = 0; i < parts.size(); ++i) {
        bool ok = false;
        values[offset + i] = parts.at(i).trimmed().toLongLong(&ok);
        if (!ok) {
            return {};
        }
    }
    return std::chrono::hours(values[0]) + std::chrono::minutes(values[1]) +
           std::chrono::seconds(values[2]);
}

QString formatCallDuration(const AppLocalizations& texts, std::chrono::milliseconds duration) {
    const qint64 totalSeconds = duration.count() / 1000;
    const qint64 totalMinutes = totalSeconds / 60;
    const qint64 hours = totalMinutes / 60;
    const qint64 minutes = totalMinutes - 60 * hours;
    const qint64 seconds = totalSeconds - 60 * totalMinutes;
    if (isMyanmar(texts)) {
        const auto part = [](qint64 value, const QString& word) {
            return QString::number(value) + QLatin1Char(' ') + word;
        };
        QStringList parts;
        if (hours != 0) {
            parts << part(hours, texts.shellTexts().duration_hours_unit());
        }
        if (hours != 0 || minutes != 0) {
            parts << part(minutes, texts.duration_minutes_unit());
        }
        parts << part(seconds, texts.duration_seconds_unit());
        return parts.join(QLatin1Char(' '));
    }
    const QString secondsText = QString::number(seconds) + QStringLiteral(" sec");
    if (hours == 0 && minutes == 0) {
        return secondsText;
    }
    const QString minutesText = QString::number(minutes) + QStringLiteral("min ") + secondsText;
    if (hours == 0) {
        return minutesText;
    }
    return QString::number(hours) + QStringLiteral(" hrs ") + minutesText;
}
