#pragma once

#include <QList>
#include <QString>

// The kind of a calendar event, with the code the server uses for it.
// Labels: AppLocalizations::meeting(), event(), appointment().
class EventType {
public:
    enum Value { meeting, event, appointment };

    constexpr EventType(Value value) : value_(value) {}
    constexpr operator Value() const { return value_; }

    // Meeting, event, appointment.
    static QList<EventType> values() { return {meeting, event, appointment}; }

    // The member whose code equals `code` exactly; meeting for any other text.
    static EventType fromApiCode(const QString& code);

    QString apiCode() const;

private:
    Value value_;
};
