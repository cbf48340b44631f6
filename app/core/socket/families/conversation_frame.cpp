/*
 * Reads a conversation frame into the fields used for routing and type-checks further fields it
 * does not keep, so that a malformed object is refused before it reaches a list. The check helpers
 * return nothing and work through their exceptions. The first bad field rejects the whole frame.
 */
#include "core/socket/families/conversation_frame.h"

#include "core/socket/families/family_payload.h"

#include <QJsonValue>

#include <initializer_list>

namespace {

// The fallback serves only an absent time; a text that is present but does not parse throws
// instead of being replaced.
QDateTime requiredTimeOr(const QJsonObject& object, QLatin1String key, const QDateTime& fallback) {
    const std::optional<QString> text = json_fields::frameText(object, key);
    if (!text) {
        return fallback;
    }
    const std::optional<QDateTime> parsed = json_fields::parseUtcDateTime(*text);
    if (!parsed) {
        throw JsonShapeError(
            QStringLiteral("%1 is not an ISO-8601 time").arg(QString(key)).toStdString());
    }
    return *parsed;
}

void checkTexts(const QJsonObject& object, std::initializer_list<const char*> keys) {
    for (const char* key : keys) {
        // The result is ignored on purpose; a value of the wrong type throws.
        json_fields::frameText(object, QLatin1String(key));
    }
}

void checkBools(const QJsonObject& object, std::initializer_list<const char*> keys) {
    for (const char* key : keys) {
        json_fields::frameBool(object, QLatin1String(key));
    }
}

void checkNumbers(const QJsonObject& object, std::initializer_list<const char*> keys) {
    for (const char* key : keys) {
        const QJsonValue value = object.value(QLatin1String(key));
        // Absent and null pass, while a number sent as text, such as "5", throws.
        if (!value.isUndefined() && !value.isNull() && !value.isDouble()) {
            throw JsonShapeError(QStringLiteral("%1 is %2, not a number")
                                     .arg(QLatin1String(key), json_fields::typeName(value))
                                     .toStdString());
        }
    }
}

} // namespace

ConversationFrame ConversationFrame::fromJson(const QJsonObject& json, const QDateTime& now) {
    // The reads below, and the object kept in `data`, use this inner object, so a wrapped and a
    // bare conversation give the same frame.
    const QJsonObject object = innerDataObject(json);
    ConversationFrame frame;
    frame.data = object;
    frame.id = json_fields::requiredFrameText(object, QLatin1String("id"));
    frame.slug = json_fields::requiredFrameText(object, QLatin1String("slug"));
    frame.aiAction = json_fields::frameText(object, QLatin1String("ai_action"));
    // A missing flag counts as false; one of another type throws.
    frame.isExternalEnabled =
        json_fields::frameBool(object, QLatin1String("is_external_enabled")).value_or(false);
    frame.isArchived = json_fields::frameBool(object, QLatin1String("is_archived")).value_or(false);
    frame.isConfidential =
        json_fields::frameBool(object, QLatin1String("is_confidential")).value_or(false);
    checkTexts(object,
               {"name", "creator_id", "reporter_id", "photo", "participant_status", "type"});
    checkBools(object, {"is_base_conversation", "is_chat_role_participant", "is_banned"});
    checkNumbers(object, {"unseen_messages_count", "participant_count", "retention_days"});
    // Only checked, not kept; `now` merely fills the fallback argument.
    requiredTimeOr(object, QLatin1String("created_at"), now);
    frame.updatedAt = requiredTimeOr(object, QLatin1String("updated_at"), now);

    const QJsonValue latest = object.value(QLatin1String("latest_message"));
    // Without a latest message the id stays unset, but a message object that lacks a text id
    // rejects the conversation.
    if (!latest.isUndefined() && !latest.isNull()) {
        if (!latest.isObject()) {
            throw JsonShapeError(QStringLiteral("latest_message is %1, not an object")
                                     .arg(json_fields::typeName(latest))
                                     .toStdString());
        }
        frame.latestMessageId =
            json_fields::requiredFrameText(latest.toObject(), QLatin1String("id"));
    }
    return frame;
}
