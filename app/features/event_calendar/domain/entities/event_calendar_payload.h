#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

// What create and update send. The time zone and visibility are fixed by the server's
// contract; callers still pass them, so the body says what was meant.
struct EventCalendarPayload {
    QString title;
    QString description;
    QString location;
    QDateTime startsAt;
    QDateTime endsAt;
    // Sent after the end, so an all-day event is stored as one.
    bool isAllDay = false;
    // "#RRGGBB".
    QString colorCode;
    // The EventType API text.
    QString type;
    QStringList inviteeUserIds;
    // The one reminder's offset in minutes.
    int reminders = 0;
    // None: the event does not repeat (sent as JSON null).
    std::optional<QJsonObject> recurrenceRule;
    QString timezone = QStringLiteral("Asia/Yangon");
    QString visibility = QStringLiteral("public");

    bool operator==(const EventCalendarPayload&) const = default;
};
