/*
 * Turns the JSON histories of a ticket or a task into typed entries, in the order of the array.
 * Both readers narrow the value to its objects, take the actor and time from each entry and look
 * up old and new values in its nested "changes" object. Nothing is caught here, so a shape error
 * in one entry ends the whole read and no partial list comes back.
 */
#include "features/request_ticket/domain/entities/record_history_model.h"

#include "core/types/json_fields.h"
#include "features/request_ticket/domain/entities/work_request_date.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

// Without "changes" the result is an empty object, so later lookups find nothing and the values
// stay unset instead of failing.
QJsonObject changesOf(const QJsonObject& entry) {
    return json_fields::lenientObject(entry, QStringLiteral("changes")).value_or(QJsonObject());
}

// A changed value as the sentences show it: 250.5 and 100 for numbers, true or false.
std::optional<QString> historyValueText(const QJsonValue& value) {
    // Null, a missing key, an array and an object all give nothing, so a cleared value is not
    // shown as text.
    if (value.isString() || value.isDouble() || value.isBool()) {
        return json_fields::textOf(value);
    }
    return std::nullopt;
}

// Unlike the ticket's own lane, a missing or non-text lane here is no lane at all.
std::optional<WorkRequestBoardStatus> historyLane(const QJsonValue& value) {
    // The test has to come first because fromApiValue turns a missing text into pending. A null
    // lane gives nothing here, while an unknown text such as "archived" still becomes pending.
    if (!value.isString()) {
        return std::nullopt;
    }
    return WorkRequestBoardStatusApi::fromApiValue(value.toString());
}

// The fallback is read from the clock for each entry, so reading the same JSON twice can give
// entries that do not compare equal.
QDateTime historyTime(const QJsonObject& entry) {
    const std::optional<QDateTime> created =
        parseWorkRequestDate(entry.value(QStringLiteral("created_at")));
    return created ? *created : QDateTime::currentDateTime();
}

QList<QJsonObject> historyObjects(const QJsonValue& value) {
    return value.isArray() ? json_fields::objectElements(value.toArray()) : QList<QJsonObject>();
}

} // namespace

QList<RecordHistoryEntry> RecordHistoryModel::historyFromJson(const QJsonValue& value) {
    QList<RecordHistoryEntry> entries;
    const QList<QJsonObject> objects = historyObjects(value);
    entries.reserve(objects.size());
    for (const QJsonObject& json : objects) {
        const QJsonObject changes = changesOf(json);
        RecordHistoryEntry entry;
        entry.id = json_fields::strictText(json, QStringLiteral("id"), QString());
        entry.action = RecordHistoryActionApi::fromApiValue(
            json_fields::lenientText(json, QStringLiteral("action")));
        entry.actorName = json_fields::strictText(json, QStringLiteral("actor_name"), QString());
        entry.actorProfile = json_fields::strictText(json, QStringLiteral("actor_profile"));
        // The keys and both values come from "changes", not from the entry itself.
        entry.changedKeys = json_fields::lenientTextArray(changes.value(QStringLiteral("keys")));
        entry.from = historyValueText(changes.value(QStringLiteral("from")));
        entry.to = historyValueText(changes.value(QStringLiteral("to")));
        entry.createdAt = historyTime(json);
        entries.append(std::move(entry));
    }
    return entries;
}

QList<RecordStatusChange> RecordHistoryModel::statusHistoryFromJson(const QJsonValue& value) {
    QList<RecordStatusChange> changes;
    const QList<QJsonObject> objects = historyObjects(value);
    changes.reserve(objects.size());
    for (const QJsonObject& json : objects) {
        const QJsonObject statuses = changesOf(json);
        RecordStatusChange change;
        change.id = json_fields::strictText(json, QStringLiteral("id"), QString());
        change.actorName = json_fields::strictText(json, QStringLiteral("actor_name"), QString());
        change.actorProfile = json_fields::strictText(json, QStringLiteral("actor_profile"));
        // The lanes sit on the entry itself while the ticket statuses sit in "changes", so one
        // move can carry either pair, both or neither.
        change.fromBoardStatus = historyLane(json.value(QStringLiteral("from_board_status")));
        change.toBoardStatus = historyLane(json.value(QStringLiteral("to_board_status")));
        change.from = historyValueText(statuses.value(QStringLiteral("from")));
        change.to = historyValueText(statuses.value(QStringLiteral("to")));
        change.createdAt = historyTime(json);
        changes.append(std::move(change));
    }
    return changes;
}
