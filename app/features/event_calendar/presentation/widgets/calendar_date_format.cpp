/*
 * Turns a calendar pattern into Qt's format language and lets QLocale print the date with it. The
 * overloads narrow down to one: a widget is first reduced to its locale name and a plain date to
 * the start of its day, then the date-time version picks the locale and translates the pattern.
 */
#include "features/event_calendar/presentation/widgets/calendar_date_format.h"

#include "l10n/app_localizations.h"

#include <QLocale>

namespace {

// The date pattern in Qt's format language: weekday runs become day names, "a" the locale's
// AM/PM, and the narrowest weekday name (which Qt's format has no letter for) a literal.
QString qtFormatOf(QStringView pattern, const QLocale& locale, int dayOfWeek) {
    // "jm" counts only as the whole pattern; inside a longer one its letters are copied like
    // others.
    if (pattern == QLatin1String("jm")) {
        return locale.timeFormat(QLocale::ShortFormat);
    }
    QString out;
    qsizetype i = 0;
    while (i < pattern.size()) {
        const QChar c = pattern[i];
        if (c == QLatin1Char('\'')) {
            // Quoted text is copied with its quotes, so letters such as "a" or "E" in it are not
            // translated. Without a closing quote the rest of the pattern is taken as quoted.
            const qsizetype close = pattern.indexOf(QLatin1Char('\''), i + 1);
            const qsizetype end = close < 0 ? pattern.size() : close + 1;
            out += pattern.mid(i, end - i);
            i = end;
            continue;
        }
        // Letters are handled in runs because their number selects the form: "EEEE, MMMM d"
        // becomes "dddd, MMMM d", and "EEE" becomes "ddd".
        qsizetype run = 1;
        while (i + run < pattern.size() && pattern[i + run] == c) {
            ++run;
        }
        if (c == QLatin1Char('E')) {
            if (run >= 5) {
                QString narrow = locale.dayName(dayOfWeek, QLocale::NarrowFormat);
                // The name goes into the format as a quoted literal, so a quote inside it must be
                // doubled or it would end the literal early.
                narrow.replace(QLatin1Char('\''), QLatin1String("''"));
                out += QLatin1Char('\'') + narrow + QLatin1Char('\'');
            } else {
                out += run == 4 ? QLatin1String("dddd") : QLatin1String("ddd");
            }
        } else if (c == QLatin1Char('a')) {
            // With "AP" in the format Qt also counts "h" from 1 to 12, so "h a" prints 15:00 as 3
            // with the PM text.
            out += QLatin1String("AP");
        } else {
            out += pattern.mid(i, run);
        }
        i += run;
    }
    return out;
}

} // namespace

QLocale CalendarDateFormat::locale(const QString& localeName) {
    // Any name other than "my" falls back to US English.
    return localeName == QLatin1String("my") ? QLocale(QLocale::Burmese, QLocale::Myanmar)
                                             : QLocale(QLocale::English, QLocale::UnitedStates);
}

QString CalendarDateFormat::format(const QDateTime& time, QStringView pattern,
                                   const QString& localeName) {
    const QLocale shown = locale(localeName);
    return shown.toString(time, qtFormatOf(pattern, shown, time.date().dayOfWeek()));
}

QString CalendarDateFormat::format(QDate date, QStringView pattern, const QString& localeName) {
    // startOfDay gives the first moment that exists on that date, so the day stays right even
    // where a clock change skips midnight.
    return format(date.startOfDay(), pattern, localeName);
}

QString CalendarDateFormat::localeNameOf(const QWidget* context) {
    return AppLocalizations::orEnglish(context).localeName();
}

QString CalendarDateFormat::format(const QDateTime& time, QStringView pattern,
                                   const QWidget* context) {
    return format(time, pattern, localeNameOf(context));
}

QString CalendarDateFormat::format(QDate date, QStringView pattern, const QWidget* context) {
    return format(date, pattern, localeNameOf(context));
}
