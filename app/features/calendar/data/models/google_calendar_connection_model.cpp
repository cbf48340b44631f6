/*
 * Picks the Google entry out of a status reply and reads its flag and email, falling back to the
 * default model when the list or the entry is absent.
 */
#include "features/calendar/data/models/google_calendar_connection_model.h"

#include <QJsonArray>
#include <QJsonObject>

GoogleCalendarConnectionModel
GoogleCalendarConnectionModel::fromStatusJson(const QJsonValue& body) {
    const QJsonValue data = body.toObject().value(QStringLiteral("data"));
    if (!data.isArray()) {
        return {};
    }
    for (const QJsonValue& value : data.toArray()) {
        const QJsonObject entry = value.toObject();
        if (entry.value(QStringLiteral("provider")).toString() != QStringLiteral("google")) {
            continue;
        }
        GoogleCalendarConnectionModel model;
        const QJsonValue connected = entry.value(QStringLiteral("connected"));
        // The string "true" or the number 1 counts as not connected.
        model.connected = connected.isBool() && connected.toBool();
        const QJsonValue email = entry.value(QStringLiteral("email"));
        // A null email leaves the optional empty rather than holding an empty string.
        if (email.isString()) {
            model.email = email.toString();
        }
        return model;
    }
    return {};
}
