#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// One guest of an event as the server lists it.
struct EventInvitee {
    QString userId;
    QString name;
    // The avatar path.
    std::optional<QString> profile;
    // The guest's reply as its API text (see EventRsvpResponse).
    std::optional<QString> response;
    bool isOrganizer = false;

    bool operator==(const EventInvitee&) const = default;
};

// A reminder of an event, minutes before its start.
struct EventReminder {
    int offsetMinutes = 0;

    bool operator==(const EventReminder&) const = default;
};

// Who made an event.
struct EventCreatedBy {
    QString id;
    QString name;

    bool operator==(const EventCreatedBy&) const = default;
};

// One row of the event list, and what create and update answer with. Two rows are the same
// event when their ids are equal, whatever else differs.
struct EventCalendar {
    QString id;
    QString title;
    std::optional<QString> description;
    std::optional<QString> location;
    QDateTime startsAt;
    QDateTime endsAt;
    bool isAllDay = false;
    // The event kind's API text (see EventType).
    std::optional<QString> type;
    // "#" and six hexadecimal digits.
    std::optional<QString> colorCode;
    QDateTime createdAt;
    std::optional<EventCreatedBy> createdBy;
    QList<EventInvitee> invitees;
    QList<EventReminder> reminders;
    // The signed-in user's reply as its API text (see EventRsvpResponse).
    std::optional<QString> myResponse;
    bool isOrganizer = false;

    bool operator==(const EventCalendar& other) const { return id == other.id; }
    // "EventCalendar(id: 7, title: Standup)".
    QString toString() const;
};
