/*
 * Gives the calendar's enumeration values their English labels, and derives a weekday's code from
 * its label.
 */
#include "features/event_calendar/domain/entities/event_calendar_enums.h"

QString WeekDay::label() const {
    switch (value_) {
    case sunday:
        return QStringLiteral("Sunday");
    case monday:
        return QStringLiteral("Monday");
    case tuesday:
        return QStringLiteral("Tuesday");
    case wednesday:
        return QStringLiteral("Wednesday");
    case thursday:
        return QStringLiteral("Thursday");
    case friday:
        return QStringLiteral("Friday");
    case saturday:
        return QStringLiteral("Saturday");
    }
    // Reached only by a value outside the enumeration, such as a cast integer; code() is then
    // empty too.
    return {};
}

// Monday gives "Mon", then "mon". Rewording or translating a label would therefore change the code
// as well.
QString WeekDay::code() const {
    // The label's first three letters, lower case.
    return label().left(3).toLower();
}

QString RepeatType::label() const {
    switch (value_) {
    case doesNotRepeat:
        return QStringLiteral("Does Not Repeat");
    case daily:
        return QStringLiteral("Daily");
    case weekly:
        return QStringLiteral("Weekly");
    case monthly:
        return QStringLiteral("Monthly");
    case yearly:
        return QStringLiteral("Yearly");
    case customRepeat:
        return QStringLiteral("Custom Repeat");
    }
    return {};
}
