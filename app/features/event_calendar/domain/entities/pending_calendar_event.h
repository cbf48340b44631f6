#pragma once

#include <QDateTime>
#include <QString>

// An event another screen asked the calendar to open (a tapped reminder): the calendar moves
// to its day and opens it.
struct PendingCalendarEvent {
    QString eventId;
    QDateTime startsAt;

    bool operator==(const PendingCalendarEvent&) const = default;
};
