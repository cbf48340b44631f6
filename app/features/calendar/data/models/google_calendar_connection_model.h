#pragma once

#include "features/calendar/domain/entities/google_calendar_connection.h"

#include <QJsonValue>
#include <QString>

#include <optional>

struct GoogleCalendarConnectionModel {
    bool connected = false;
    std::optional<QString> email;

    // The reply of the status call: the first entry of `data` whose provider is "google";
    // connected only for the boolean true. Anything else reads as not connected.
    static GoogleCalendarConnectionModel fromStatusJson(const QJsonValue& body);
    GoogleCalendarConnection toEntity() const { return {connected, email}; }
};
