#pragma once

#include "features/event_calendar/domain/entities/event_calendar.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <algorithm>
#include <optional>

// The full record of one event, as its detail call gives it.
struct EventCalendarDetail {
    QString id;
    QString title;
    // Unlike the list row, an absent description reads as the empty text.
    QString description;
    std::optional<QString> location;
    QDateTime startsAt;
    QDateTime endsAt;
    bool isAllDay = false;
    std::optional<QString> colorCode;
    // Kept as the server sent it: "freq", "interval", "by_day", "until".
    std::optional<QJsonObject> recurrenceRule;
    std::optional<QString> type;
    std::optional<QString> meetingMinuteId;
    QList<EventInvitee> invitees;
    QList<EventReminder> reminders;
    std::optional<EventCreatedBy> createdBy;

    // The reminders in their order, the first of each offset only.
    QList<EventReminder> distinctReminders() const {
        QList<EventReminder> kept;
        for (const EventReminder& reminder : reminders) {
            if (std::none_of(kept.begin(), kept.end(), [&](const EventReminder& seen) {
                    return seen.offsetMinutes == reminder.offsetMinutes;
                })) {
                kept.append(reminder);
            }
        }
        return kept;
    }

    bool operator==(const EventCalendarDetail&) const = default;
};
