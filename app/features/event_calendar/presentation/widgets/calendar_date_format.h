#pragma once

#include <QDateTime>
#include <QString>
#include <QStringView>

class QLocale;
class QWidget;

// Dates and times as the calendar shows them, in the app's language (the locale name of
// AppLocalizations): month and weekday names, digits and AM/PM of that locale. Patterns are
// date patterns ("MMM d", "EEEE, MMMM d", "EEEEE" for the narrowest weekday name, "h a"), or
// "jm" for the locale's short clock time.
class CalendarDateFormat {
public:
    static QString format(const QDateTime& time, QStringView pattern, const QString& localeName);
    static QString format(QDate date, QStringView pattern, const QString& localeName);
    // In the language of the localisation scope above `context`.
    static QString format(const QDateTime& time, QStringView pattern, const QWidget* context);
    static QString format(QDate date, QStringView pattern, const QWidget* context);

    static QString localeNameOf(const QWidget* context);
    static QLocale locale(const QString& localeName);
};
