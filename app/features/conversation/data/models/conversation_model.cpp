/*
 * Reads a conversation from server JSON, writes it back as JSON and makes changed copies. fromJson
 * parses the latest message first, because the preview text, its type and the display timestamp
 * are derived from it. Identity fields are required, flags default to false, and the optional
 * fields stay empty when absent. Reading and writing are not mirror images: the latest message
 * object is not written, so what was derived from it does not survive a round trip.
 */
#include "features/conversation/data/models/conversation_model.h"

#include "core/types/json_fields.h"
#include "features/conversation/data/models/latest_message_model.h"
#include "utils/common/apply_change.h"
#include "utils/format/date_time_context.h"
#include "utils/format/util_date_time_parser.h"

#include <QJsonArray>

using json_fields::lenientAppZoneTime;
using json_fields::orNull;
using json_fields::strictBool;
using json_fields::strictInt32;
using json_fields::strictText;

namespace {

// Accepts the id as plain text or as an object with an "id": "c1" and {"id": "c1"} both give c1.
// Empty text, a missing id and other kinds all mean no collection, without an error.
std::optional<QString> collectionIdOf(const QJsonValue& value) {
    if (value.isString()) {
        return value.toString().isEmpty() ? std::nullopt : std::optional(value.toString());
    }
    if (value.isObject()) {
        const QJsonValue id = value.toObject().value(QStringLiteral("id"));
        if (json_fields::isMissing(id)) {
            return std::nullopt;
        }
        const QString text = json_fields::textOf(id);
        return text.isEmpty() ? std::nullopt : std::optional(text);
    }
    return std::nullopt;
}

// All or nothing: the result needs both an id and a name as non-empty text, so {"id": "4", "name":
// ""} gives no archiver. Bad input never throws here.
std::optional<ArchivedBy> archivedByOf(const QJsonValue& value) {
    if (!value.isObject()) {
        return std::nullopt;
    }
    const QJsonObject object = value.toObject();
    const QJsonValue id = object.value(QStringLiteral("id"));
    const QJsonValue name = object.value(QStringLiteral("name"));
    if (!id.isString() || !name.isString() || id.toString().isEmpty() ||
        name.toString().isEmpty()) {
        return std::nullopt;
    }
    return ArchivedBy{id.toString(), name.toString()};
}

QJsonValue isoOrNull(const std::optional<QDateTime>& time) {
    return time ? QJsonValue(UtilDateTimeParser::formatForApiUtc(*time))
                : QJsonValue(QJsonValue::Null);
}

// T has to be a type from which a QJsonValue can be built; the callers here pass the optional
// counts.
template <class T> QJsonValue numberOrNull(const std::optional<T>& value) {
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

} // namespace

ConversationModel ConversationModel::fromJson(const QJsonObject& outer) {
    const QJsonValue inner = outer.value(QStringLiteral("data"));
    // A "data" that is no object is ignored and the outer object is read, unlike in
    // ChatMessageModel, which throws in that case.
    const QJsonObject json = inner.isObject() ? inner.toObject() : outer;

    ConversationModel m;
    // The whole object is kept beside the fields; copyWith does not bring it up to date.
    m.data = json;
    // Comes first because the last-message fields and the timestamp below are taken from it. A
    // conversation without messages leaves it empty.
    if (const auto latest = json_fields::strictObject(json, QStringLiteral("latest_message"))) {
        m.latestMessage = LatestMessageModel::fromJson(*latest);
    }
    m.id = json_fields::requiredText(json, QStringLiteral("id"));
    m.name = strictText(json, QStringLiteral("name"));
    m.creatorId = strictText(json, QStringLiteral("creator_id"));
    m.reporterId = strictText(json, QStringLiteral("reporter_id"));
    m.slug = json_fields::requiredText(json, QStringLiteral("slug"));
    m.lastMessage = m.latestMessage ? m.latestMessage->previewText() : QString();
    // Without a latest message the preview is empty and its type is "text".
    m.lastMessageType = m.latestMessage ? m.latestMessage->messageType : QStringLiteral("text");
    const std::optional<QString> createdText = strictText(json, QStringLiteral("created_at"));
    if (m.latestMessage) {
        // The latest message's time comes first, then the conversation's creation time, then the
        // current time. The middle case keeps the server's text as it came, while the other two
        // are formatted as UTC, so the written form can vary between conversations.
        m.timestamp = UtilDateTimeParser::formatForApiUtc(m.latestMessage->createdAt);
    } else if (createdText) {
        m.timestamp = *createdText;
    } else {
        m.timestamp = UtilDateTimeParser::formatForApiUtc(DateTimeContext::now());
    }
    m.unreadCount = strictInt32(json, QStringLiteral("unseen_messages_count")).value_or(0);
    m.photo = strictText(json, QStringLiteral("photo"));
    if (const auto participants = json_fields::strictArray(json, QStringLiteral("participants"))) {
        for (const QJsonValue& participant : *participants) {
            // Participants are stored as raw JSON values, without a check of their kind, and
            // toJson writes them back as they are.
            m.participants.append(participant);
        }
    }
    // Taken once so that both times are equal when the server sends neither.
    const QDateTime now = DateTimeContext::now();
    m.createdAt = json_fields::strictAppZoneTime(json, QStringLiteral("created_at")).value_or(now);
    m.updatedAt = json_fields::strictAppZoneTime(json, QStringLiteral("updated_at")).value_or(now);
    m.participantCount = strictInt32(json, QStringLiteral("participant_count"));
    m.participantStatus =
        participantStatusFromKey(strictText(json, QStringLiteral("participant_status")));
    m.aiAction = strictText(json, QStringLiteral("ai_action"));
    m.isBaseConversation = strictBool(json, QStringLiteral("is_base_conversation")).value_or(false);
    m.isExternalEnabled = strictBool(json, QStringLiteral("is_external_enabled")).value_or(false);
    m.isConfidential = strictBool(json, QStringLiteral("is_confidential")).value_or(false);
    // Read leniently, like "archived_at": a value that does not parse leaves the field empty,
    // whereas a bad "created_at" or "updated_at" throws.
    m.confidentialAt = lenientAppZoneTime(json.value(QStringLiteral("confidential_at")));
    m.isChatRoleParticipant =
        strictBool(json, QStringLiteral("is_chat_role_participant")).value_or(false);
    m.isBanned = strictBool(json, QStringLiteral("is_banned")).value_or(false);
    m.type = strictText(json, QStringLiteral("type"));
    m.retentionDays = strictInt32(json, QStringLiteral("retention_days"));
    m.collectionId = collectionIdOf(json.value(QStringLiteral("collection_id")));
    m.isArchived = strictBool(json, QStringLiteral("is_archived")).value_or(false);
    m.archivedAt = lenientAppZoneTime(json.value(QStringLiteral("archived_at")));
    m.archivedBy = archivedByOf(json.value(QStringLiteral("archived_by")));
    return m;
}

// Leaves out `latestMessage`, `lastMessageType` and `data`. fromJson does not read "last_message"
// or "timestamp", so reading this output again gives an empty preview and a timestamp equal to
// "created_at".
QJsonObject ConversationModel::toJson() const {
    QJsonObject json;
    json.insert(QStringLiteral("id"), id);
    json.insert(QStringLiteral("name"), orNull(name));
    json.insert(QStringLiteral("creator_id"), orNull(creatorId));
    json.insert(QStringLiteral("reporter_id"), orNull(reporterId));
    json.insert(QStringLiteral("slug"), slug);
    json.insert(QStringLiteral("last_message"), lastMessage);
    json.insert(QStringLiteral("timestamp"), timestamp);
    json.insert(QStringLiteral("unseen_messages_count"), unreadCount);
    json.insert(QStringLiteral("photo"), orNull(photo));
    QJsonArray list;
    for (const QJsonValue& participant : participants) {
        list.append(participant);
    }
    json.insert(QStringLiteral("participants"), list);
    json.insert(QStringLiteral("created_at"), UtilDateTimeParser::formatForApiUtc(createdAt));
    json.insert(QStringLiteral("updated_at"), UtilDateTimeParser::formatForApiUtc(updatedAt));
    json.insert(QStringLiteral("participant_count"), numberOrNull(participantCount));
    // Written as the key text that participantStatusFromKey takes when reading.
    json.insert(QStringLiteral("participant_status"),
                participantStatus ? QJsonValue(participantStatusKey(*participantStatus))
                                  : QJsonValue(QJsonValue::Null));
    json.insert(QStringLiteral("ai_action"), orNull(aiAction));
    json.insert(QStringLiteral("is_base_conversation"), isBaseConversation);
    json.insert(QStringLiteral("is_external_enabled"), isExternalEnabled);
    json.insert(QStringLiteral("is_confidential"), isConfidential);
    json.insert(QStringLiteral("confidential_at"), isoOrNull(confidentialAt));
    json.insert(QStringLiteral("is_chat_role_participant"), isChatRoleParticipant);
    json.insert(QStringLiteral("is_banned"), isBanned);
    json.insert(QStringLiteral("type"), orNull(type));
    json.insert(QStringLiteral("retention_days"), numberOrNull(retentionDays));
    json.insert(QStringLiteral("collection_id"), orNull(collectionId));
    json.insert(QStringLiteral("is_archived"), isArchived);
    json.insert(QStringLiteral("archived_at"), isoOrNull(archivedAt));
    // Both parts are written together, which is the form archivedByOf needs to accept them again.
    json.insert(QStringLiteral("archived_by"),
                archivedBy ? QJsonValue(QJsonObject{{QStringLiteral("id"), archivedBy->id},
                                                    {QStringLiteral("name"), archivedBy->name}})
                           : QJsonValue(QJsonValue::Null));
    return json;
}

// Applies just these four changes; the other fields are copied as they are. `data` still shows the
// server's earlier values, so after a new unread count it can differ from `unreadCount`.
ConversationModel ConversationModel::copyWith(const ConversationChanges& changes) const {
    ConversationModel copy = *this;
    applyChange(copy.creatorId, changes.creatorId);
    applyChange(copy.isConfidential, changes.isConfidential);
    applyChange(copy.reporterId, changes.reporterId);
    applyChange(copy.unreadCount, changes.unreadCount);
    return copy;
}
