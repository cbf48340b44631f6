#include "features/event_calendar/data/models/event_calendar_model.h"

#include "core/types/json_fields.h"
#include "utils/format/util_date_time_parser.h"

#include <QJsonArray>

namespace event_calendar_model {

namespace {

using json_fields::strictBool;
using json_fields::strictText;

QString identifier(const QJsonObject& json, const QString& key) {
    return json_fields::textOf(json.value(key));
}

QString textOrEmpty(const QJsonObject& json, const QString& key) {
    return strictText(json, key).value_or(QString());
}

bool flag(const QJsonObject& json, const QString& key) {
    return strictBool(json, key).value_or(false);
}

QDateTime requiredTime(const QJsonObject& json, const QString& key) {
    const QJsonValue value = json.value(key);
    if (!value.isString()) {
        json_fields::wrongType(key, "a date-time text");
    }
    const std::optional<QDateTime> time = json_fields::parseIsoDateTime(value.toString());
    if (!time) {
        json_fields::wrongType(key, "a date-time text");
    }
    return *time;
}

// Text or null; a non-empty text must be a date-time. Nothing is kept.
void checkOptionalTime(const QJsonObject& json, const QString& key) {
    const std::optional<QString> text = strictText(json, key);
    if (text && !text->isEmpty() && !json_fields::parseIsoDateTime(*text)) {
        json_fields::wrongType(key, "a date-time text");
    }
}

std::optional<EventCreatedBy> createdByOf(const QJsonObject& json) {
    const QJsonValue value = json.value(QLatin1String("created_by"));
    if (!value.isObject()) {
        return std::nullopt;
    }
    return createdByFromJson(value.toObject());
}

} // namespace

EventCalendar eventFromJson(const QJsonObject& json) {
    EventCalendar event;
    event.id = identifier(json, QStringLiteral("id"));
    event.title = textOrEmpty(json, QStringLiteral("title"));
    event.description = strictText(json, QStringLiteral("description"));
    event.location = strictText(json, QStringLiteral("location"));
    event.startsAt = requiredTime(json, QStringLiteral("starts_at"));
    event.endsAt = requiredTime(json, QStringLiteral("ends_at"));
    event.isAllDay = flag(json, QStringLiteral("is_all_day"));
    event.type = strictText(json, QStringLiteral("type"));
    event.colorCode = strictText(json, QStringLiteral("color_code"));
    event.createdAt = requiredTime(json, QStringLiteral("created_at"));
    event.createdBy = createdByOf(json);
    event.invitees = inviteesFromJson(json.value(QLatin1String("invitees")));
    event.reminders = remindersFromJson(json.value(QLatin1String("reminders")));
    event.myResponse = strictText(json, QStringLiteral("my_response"));
    event.isOrganizer = flag(json, QStringLiteral("is_organizer"));
    // Checked, not kept. "conversation_id" may hold anything and "recurrence_rule" is read
    // by a reader that never refuses.
    strictText(json, QStringLiteral("timezone"));
    strictText(json, QStringLiteral("status"));
    checkOptionalTime(json, QStringLiteral("updated_at"));
    return event;
}

EventCalendarDetail detailFromJson(const QJsonObject& json) {
    EventCalendarDetail detail;
    detail.id = identifier(json, QStringLiteral("id"));
    detail.title = textOrEmpty(json, QStringLiteral("title"));
    detail.description = textOrEmpty(json, QStringLiteral("description"));
    detail.location = strictText(json, QStringLiteral("location"));
    detail.startsAt = requiredTime(json, QStringLiteral("starts_at"));
    detail.endsAt = requiredTime(json, QStringLiteral("ends_at"));
    detail.isAllDay = flag(json, QStringLiteral("is_all_day"));
    detail.colorCode = strictText(json, QStringLiteral("color_code"));
    detail.recurrenceRule = parseRecurrenceRule(json.value(QLatin1String("recurrence_rule")));
    detail.type = strictText(json, QStringLiteral("type"));
    detail.meetingMinuteId = strictText(json, QStringLiteral("meeting_minute_id"));
    detail.invitees = inviteesFromJson(json.value(QLatin1String("invitees")));
    detail.reminders = remindersFromJson(json.value(QLatin1String("reminders")));
    detail.createdBy = createdByOf(json);
    strictText(json, QStringLiteral("timezone"));
    strictText(json, QStringLiteral("status"));
    return detail;
}

EventInvitee inviteeFromJson(const QJsonObject& json) {
    EventInvitee invitee;
    invitee.userId = identifier(json, QStringLiteral("user_id"));
    invitee.name = textOrEmpty(json, QStringLiteral("name"));
    invitee.profile = strictText(json, QStringLiteral("profile"));
    invitee.response = strictText(json, QStringLiteral("response"));
    invitee.isOrganizer = flag(json, QStringLiteral("is_organizer"));
    checkOptionalTime(json, QStringLiteral("responded_at"));
    return invitee;
}

EventReminder reminderFromJson(const QJsonObject& json) {
    EventReminder reminder;
    reminder.offsetMinutes =
        int(json_fields::strictTruncatedInt(json, QStringLiteral("offset_minutes")).value_or(0));
    strictText(json, QStringLiteral("channel"));
    return reminder;
}

EventCreatedBy createdByFromJson(const QJsonObject& json) {
    EventCreatedBy createdBy;
    createdBy.id = identifier(json, QStringLiteral("id"));
    createdBy.name = textOrEmpty(json, QStringLiteral("name"));
    strictText(json, QStringLiteral("profile"));
    return createdBy;
}

QList<EventInvitee> inviteesFromJson(const QJsonValue& value) {
    QList<EventInvitee> invitees;
    for (const QJsonObject& entry : json_fields::objectElements(value.toArray())) {
        invitees.append(inviteeFromJson(entry));
    }
    return invitees;
}

QList<EventReminder> remindersFromJson(const QJsonValue& value) {
    QList<EventReminder> reminders;
    for (const QJsonObject& entry : json_fields::objectElements(value.toArray())) {
        reminders.append(reminderFromJson(entry));
    }
    return reminders;
}

std::optional<QJsonObject> parseRecurrenceRule(const QJsonValue& value) {
    if (!value.isObject()) {
        return std::nullopt;
    }
    return value.toObject();
}

CancelSeriesResult cancelSeriesFromJson(const QJsonObject& json) {
    CancelSeriesResult result;
    result.rootEventId = identifier(json, QStringLiteral("root_event_id"));
    result.cancelledCount =
        int(json_fields::strictTruncatedInt(json, QStringLiteral("cancelled_count")).value_or(0));
    return result;
}

OrderedJsonObject payloadJson(const EventCalendarPayload& payload) {
    OrderedJsonObject reminders;
    reminders.insert(QStringLiteral("offset_minutes"), payload.reminders);
    reminders.insert(QStringLiteral("channel"), QStringLiteral("in_app"));
    OrderedJsonObject body;
    body.insert(QStringLiteral("title"), payload.title)
        .insert(QStringLiteral("description"), payload.description)
        .insert(QStringLiteral("location"), payload.location)
        .insert(QStringLiteral("starts_at"), UtilDateTimeParser::formatForApiUtc(payload.startsAt))
        .insert(QStringLiteral("ends_at"), UtilDateTimeParser::formatForApiUtc(payload.endsAt))
        .insert(QStringLiteral("timezone"), payload.timezone)
        .insert(QStringLiteral("visibility"), payload.visibility)
        .insert(QStringLiteral("color_code"), payload.colorCode)
        .insert(QStringLiteral("type"), payload.type)
        .insert(QStringLiteral("invitee_user_ids"),
                QJsonArray::fromStringList(payload.inviteeUserIds))
        .insert(QStringLiteral("reminders"), reminders);
    if (payload.recurrenceRule) {
        body.insert(QStringLiteral("recurrence_rule"), *payload.recurrenceRule);
    } else {
        body.insert(QStringLiteral("recurrence_rule"), QJsonValue(QJsonValue::Null));
    }
    return body;
}

} // namespace event_calendar_model
