#pragma once

#include <QList>
#include <QString>

// The calendar's small enumerations. Values keep this order: it is their index. The event
// kind and the reply to an invitation are shared with other features (shared/enums/).

// A day of the week; code() is what a custom repeat's "by_day" carries.
class WeekDay {
public:
    enum Value { sunday, monday, tuesday, wednesday, thursday, friday, saturday };

    constexpr WeekDay(Value value) : value_(value) {}
    constexpr operator Value() const { return value_; }

    static QList<WeekDay> values() {
        return {sunday, monday, tuesday, wednesday, thursday, friday, saturday};
    }

    // "Sunday" … "Saturday".
    QString label() const;
    // "sun" … "sat".
    QString code() const;

private:
    Value value_;
};

// The repeat choices of an event form; never sent as such (the draft writes "freq" and
// "by_day" from it). Notes reuse it for their reminders.
class RepeatType {
public:
    enum Value { doesNotRepeat, daily, weekly, monthly, yearly, customRepeat };

    constexpr RepeatType(Value value) : value_(value) {}
    constexpr operator Value() const { return value_; }

    static QList<RepeatType> values() {
        return {doesNotRepeat, daily, weekly, monthly, yearly, customRepeat};
    }

    // "Does Not Repeat", "Daily", "Weekly", "Monthly", "Yearly", "Custom Repeat".
    QString label() const;

private:
    Value value_;
};

// The mobile page's view choice; no wire text.
enum class CalendarViewMode { daily, weekly, monthly };

// The status the event list asks for; "scheduled" is the only one there is.
class CalendarEventStatus {
public:
    enum Value { scheduled };

    constexpr CalendarEventStatus(Value value) : value_(value) {}
    constexpr operator Value() const { return value_; }

    QString apiText() const { return QStringLiteral("scheduled"); }

private:
    Value value_;
};
