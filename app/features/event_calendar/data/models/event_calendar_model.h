#pragma once

#include "features/event_calendar/domain/entities/cancel_series_result.h"
#include "features/event_calendar/domain/entities/event_calendar.h"
#include "features/event_calendar/domain/entities/event_calendar_detail.h"
#include "features/event_calendar/domain/entities/event_calendar_payload.h"
#include "utils/common/ordered_json_object.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>

#include <optional>

// The readers of the calendar's replies. They are strict: a key of the wrong type, a missing
// or unreadable start, end or creation time, or an unreadable "updated_at" throws
// JsonShapeError, and a caller reading a list lets that fail the whole list. Keys checked but
// not kept are checked all the same, so a row the server broke never shows half read.
namespace event_calendar_model {

EventCalendar eventFromJson(const QJsonObject& json);
EventCalendarDetail detailFromJson(const QJsonObject& json);
EventInvitee inviteeFromJson(const QJsonObject& json);
EventReminder reminderFromJson(const QJsonObject& json);
EventCreatedBy createdByFromJson(const QJsonObject& json);
// Anything but an array reads as no guests; entries that are not objects are skipped.
QList<EventInvitee> inviteesFromJson(const QJsonValue& value);
QList<EventReminder> remindersFromJson(const QJsonValue& value);
// A copy of an object; none for anything else.
std::optional<QJsonObject> parseRecurrenceRule(const QJsonValue& value);
CancelSeriesResult cancelSeriesFromJson(const QJsonObject& json);

// The body of create and update: thirteen keys in the server's order ("is_all_day" after the
// end), "reminders" one object, "recurrence_rule" null when the event does not repeat.
OrderedJsonObject payloadJson(const EventCalendarPayload& payload);

} // namespace event_calendar_model
