#pragma once

#include <QColor>
#include <QDateTime>
#include <QString>

#include <optional>

// One event as every calendar view draws it: times in local time, the colour already read.
struct EventCalendarUiModel {
    QString id;
    QString title;
    QDateTime start;
    QDateTime end;
    QColor color;
    bool isAllDay = false;
    std::optional<QString> location;
    std::optional<QString> description;
    // The EventType API text.
    std::optional<QString> type;
    // The signed-in user's reply as its EventRsvpResponse API text.
    std::optional<QString> myResponse;
    bool isOrganizer = false;

    bool operator==(const EventCalendarUiModel&) const = default;
};
