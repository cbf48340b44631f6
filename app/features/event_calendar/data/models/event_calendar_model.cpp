/*
 * Reads calendar records from JSON into entities and writes an event payload as the JSON body of a
 * request. The small readers at the top look up one key each through Field and settle what absent,
 * null and wrongly typed values mean; the record readers are built from them. A wrong type ends in
 * json_fields::wrongType, which does not return, so one bad field abandons the whole record and
 * whatever list is being built around it. Absent or null fields get a default, except for the
 * required times. Nested lists and objects are more lenient about their own shape: a value of
 * another kind counts as absent.
 */
#include "features/event_calendar/data/models/event_calendar_model.h"

#include "core/types/json_fields.h"
#include "utils/format/util_date_time_parser.h"

#include <QJsonArray>

#include <cmath>

namespace event_calendar_model {

namespace {

// One key of a record, read where it lies: a long list reply looks up tens of thousands of
// keys, and copying each value out first costs more than the reading itself.
class Field {
public:
    // Looks the key up once and keeps an iterator into `json`, so the object must outlive the
    // Field and stay unchanged meanwhile. The key is kept as a bare pointer, which suits the
    // string literals passed here.
    Field(const QJsonObject& json, const char* key)
        : key_(key), it_(json.constFind(QLatin1String(key))),
          type_(it_ == json.constEnd() ? QJsonValue::Undefined : it_.value().type()) {}

    bool isMissing() const { return type_ == QJsonValue::Undefined || type_ == QJsonValue::Null; }
    QJsonValue::Type type() const { return type_; }
    // Valid only when type() is not Undefined: for an absent key the iterator is at the end and
    // must not be read.
    QJsonValueConstRef value() const { return it_.value(); }
    [[noreturn]] void wrong(const char* expected) const {
        json_fields::wrongType(QString::fromLatin1(key_), expected);
    }

private:
    const char* key_;
    // Has to stay declared before type_, whose initializer reads it; members are initialized in
    // order of declaration.
    QJsonObject::const_iterator it_;
    QJsonValue::Type type_;
};

// Any value: a number as its text (42 gives "42"); absent or null the empty text.
QString identifier(const QJsonObject& json, const char* key) {
    const Field field(json, key);
    if (field.type() == QJsonValue::String) {
        return field.value().toString();
    }
    if (field.type() == QJsonValue::Double) {
        const double number = field.value().toDouble();
        // Going through an integer keeps all the digits: 12345678 gives "12345678", where
        // QString::number on the double would give "1.23457e+07". A fraction such as 42.5 fails
        // the comparison below and falls through to textOf.
        const auto whole = static_cast<qint64>(number);
        if (double(whole) == number) {
            return QString::number(whole);
        }
    }
    return field.isMissing() ? QString() : json_fields::textOf(QJsonValue(field.value()));
}

// Absent and null both give nullopt, while an empty text stays an empty text. Numbers are not
// converted as identifier() does; they are refused.
std::optional<QString> text(const QJsonObject& json, const char* key) {
    const Field field(json, key);
    if (field.isMissing()) {
        return std::nullopt;
    }
    if (field.type() != QJsonValue::String) {
        field.wrong("a text");
    }
    return field.value().toString();
}

QString textOrEmpty(const QJsonObject& json, const char* key) {
    // The default covers absent and null only; a value of another type is still refused inside
    // text().
    return text(json, key).value_or(QString());
}

// Text or null, not kept: only the type is looked at.
void checkText(const QJsonObject& json, const char* key) {
    const Field field(json, key);
    if (!field.isMissing() && field.type() != QJsonValue::String) {
        field.wrong("a text");
    }
}

bool flag(const QJsonObject& json, const char* key) {
    const Field field(json, key);
    if (field.isMissing()) {
        return false;
    }
    // Only a real JSON bool passes: 1 or "true" fails the record, while absent and null have
    // already given false.
    if (field.type() != QJsonValue::Bool) {
        field.wrong("a bool");
    }
    return field.value().toBool();
}

QDateTime requiredTime(const QJsonObject& json, const char* key) {
    const Field field(json, key);
    // The one reader without a default: an absent or null key is not a String either, so it fails
    // here. wrong() does not return, which makes the dereference at the end valid.
    if (field.type() != QJsonValue::String) {
        field.wrong("a date-time text");
    }
    const std::optional<QDateTime> time = json_fields::parseIsoDateTime(field.value().toString());
    if (!time) {
        field.wrong("a date-time text");
    }
    return *time;
}

// Text or null; a non-empty text must be a date-time. Nothing is kept.
void checkOptionalTime(const QJsonObject& json, const char* key) {
    const std::optional<QString> value = text(json, key);
    // An empty text counts as no time and is not parsed. A number has already been refused by
    // text().
    if (value && !value->isEmpty() && !json_fields::parseIsoDateTime(*value)) {
        json_fields::wrongType(QString::fromLatin1(key), "a date-time text");
    }
}

// A number truncated to a whole one; absent or null 0.
int truncatedNumber(const QJsonObject& json, const char* key) {
    const Field field(json, key);
    if (field.isMissing()) {
        return 0;
    }
    if (field.type() != QJsonValue::Double) {
        field.wrong("a number");
    }
    // The fraction is cut towards zero: 15.9 gives 15 and -1.5 gives -1. A number sent as text,
    // such as "15", was refused above.
    return int(std::trunc(field.value().toDouble()));
}

QJsonValue valueOf(const QJsonObject& json, const char* key) {
    const Field field(json, key);
    // An absent key must not be read through the iterator, so it is turned into an Undefined
    // value, which the list and rule readers take as empty.
    return field.type() == QJsonValue::Undefined ? QJsonValue(QJsonValue::Undefined)
                                                 : QJsonValue(field.value());
}

std::optional<EventCreatedBy> createdByOf(const QJsonObject& json) {
    const Field field(json, "created_by");
    // Anything but an object means no creator and is not an error. Once it is an object its fields
    // are checked, so a numeric "name" fails the whole event.
    if (field.type() != QJsonValue::Object) {
        return std::nullopt;
    }
    return createdByFromJson(field.value().toObject());
}

} // namespace

EventCalendar eventFromJson(const QJsonObject& json) {
    EventCalendar event;
    event.id = identifier(json, "id");
    event.title = textOrEmpty(json, "title");
    event.description = text(json, "description");
    event.location = text(json, "location");
    event.startsAt = requiredTime(json, "starts_at");
    event.endsAt = requiredTime(json, "ends_at");
    event.isAllDay = flag(json, "is_all_day");
    event.type = text(json, "type");
    event.colorCode = text(json, "color_code");
    // Required here, while detailFromJson never looks at it, so a record can pass there and fail
    // here.
    event.createdAt = requiredTime(json, "created_at");
    event.createdBy = createdByOf(json);
    event.invitees = inviteesFromJson(valueOf(json, "invitees"));
    event.reminders = remindersFromJson(valueOf(json, "reminders"));
    event.myResponse = text(json, "my_response");
    event.isOrganizer = flag(json, "is_organizer");
    // Checked, not kept. "conversation_id" may hold anything and "recurrence_rule" is read
    // by a reader that never refuses.
    checkText(json, "timezone");
    checkText(json, "status");
    checkOptionalTime(json, "updated_at");
    return event;
}

EventCalendarDetail detailFromJson(const QJsonObject& json) {
    EventCalendarDetail detail;
    detail.id = identifier(json, "id");
    detail.title = textOrEmpty(json, "title");
    // Absent becomes an empty text here, whereas eventFromJson keeps the difference between absent
    // and empty.
    detail.description = textOrEmpty(json, "description");
    detail.location = text(json, "location");
    detail.startsAt = requiredTime(json, "starts_at");
    detail.endsAt = requiredTime(json, "ends_at");
    detail.isAllDay = flag(json, "is_all_day");
    detail.colorCode = text(json, "color_code");
    // A rule that is not an object gives nullopt and does not fail the record.
    detail.recurrenceRule = parseRecurrenceRule(valueOf(json, "recurrence_rule"));
    detail.type = text(json, "type");
    detail.meetingMinuteId = text(json, "meeting_minute_id");
    detail.invitees = inviteesFromJson(valueOf(json, "invitees"));
    detail.reminders = remindersFromJson(valueOf(json, "reminders"));
    detail.createdBy = createdByOf(json);
    checkText(json, "timezone");
    checkText(json, "status");
    return detail;
}

EventInvitee inviteeFromJson(const QJsonObject& json) {
    EventInvitee invitee;
    invitee.userId = identifier(json, "user_id");
    invitee.name = textOrEmpty(json, "name");
    invitee.profile = text(json, "profile");
    invitee.response = text(json, "response");
    invitee.isOrganizer = flag(json, "is_organizer");
    checkOptionalTime(json, "responded_at");
    return invitee;
}

EventReminder reminderFromJson(const QJsonObject& json) {
    EventReminder reminder;
    // A reminder without an offset is kept with 0 minutes.
    reminder.offsetMinutes = truncatedNumber(json, "offset_minutes");
    checkText(json, "channel");
    return reminder;
}

EventCreatedBy createdByFromJson(const QJsonObject& json) {
    EventCreatedBy createdBy;
    createdBy.id = identifier(json, "id");
    createdBy.name = textOrEmpty(json, "name");
    checkText(json, "profile");
    return createdBy;
}

QList<EventInvitee> inviteesFromJson(const QJsonValue& value) {
    QList<EventInvitee> invitees;
    // toArray() gives an empty array for any other type, so absent, null or even a text means no
    // invitees.
    const QJsonArray entries = value.toArray();
    invitees.reserve(entries.size());
    for (const QJsonValue& entry : entries) {
        // Entries that are not objects are skipped: an object, null and 5 give one invitee. An
        // object with a wrongly typed field still fails the whole record.
        if (entry.isObject()) {
            invitees.append(inviteeFromJson(entry.toObject()));
        }
    }
    return invitees;
}

QList<EventReminder> remindersFromJson(const QJsonValue& value) {
    QList<EventReminder> reminders;
    const QJsonArray entries = value.toArray();
    reminders.reserve(entries.size());
    for (const QJsonValue& entry : entries) {
        // Same rule as for invitees: other entries are dropped, bad fields inside an object are
        // not forgiven.
        if (entry.isObject()) {
            reminders.append(reminderFromJson(entry.toObject()));
        }
    }
    return reminders;
}

std::optional<QJsonObject> parseRecurrenceRule(const QJsonValue& value) {
    if (!value.isObject()) {
        return std::nullopt;
    }
    // The rule is handed on as it came; none of its keys are checked.
    return value.toObject();
}

CancelSeriesResult cancelSeriesFromJson(const QJsonObject& json) {
    CancelSeriesResult result;
    result.rootEventId = identifier(json, "root_event_id");
    result.cancelledCount = truncatedNumber(json, "cancelled_count");
    return result;
}

OrderedJsonObject payloadJson(const EventCalendarPayload& payload) {
    // The request carries a single reminders object, while remindersFromJson reads a list, so this
    // body is not a mirror image of the record eventFromJson takes.
    OrderedJsonObject reminders;
    reminders.insert(QStringLiteral("offset_minutes"), payload.reminders);
    reminders.insert(QStringLiteral("channel"), QStringLiteral("in_app"));
    OrderedJsonObject body;
    // Both times are written in UTC, and the payload's time zone goes along as a field of its own.
    body.insert(QStringLiteral("title"), payload.title)
        .insert(QStringLiteral("description"), payload.description)
        .insert(QStringLiteral("location"), payload.location)
        .insert(QStringLiteral("starts_at"), UtilDateTimeParser::formatForApiUtc(payload.startsAt))
        .insert(QStringLiteral("ends_at"), UtilDateTimeParser::formatForApiUtc(payload.endsAt))
        .insert(QStringLiteral("is_all_day"), payload.isAllDay)
        .insert(QStringLiteral("timezone"), payload.timezone)
        .insert(QStringLiteral("visibility"), payload.visibility)
        .insert(QStringLiteral("color_code"), payload.colorCode)
        .insert(QStringLiteral("type"), payload.type)
        .insert(QStringLiteral("invitee_user_ids"),
                QJsonArray::fromStringList(payload.inviteeUserIds))
        .insert(QStringLiteral("reminders"), reminders);
    // The key is sent in both cases: an event without a rule carries an explicit null, not a
    // missing key.
    if (payload.recurrenceRule) {
        body.insert(QStringLiteral("recurrence_rule"), *payload.recurrenceRule);
    } else {
        body.insert(QStringLiteral("recurrence_rule"), QJsonValue(QJsonValue::Null));
    }
    return body;
}

} // namespace event_calendar_model
