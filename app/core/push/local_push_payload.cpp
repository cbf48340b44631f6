/*
 * Builds the JSON payloads for new messages and calls in the shape the push handling reads.
 * messagePushPayload first rejects conversations with nothing to announce, then assembles the
 * payload; the two call builders only assemble. The small helpers at the top even out differing
 * JSON types, so ids are compared and passed on as text.
 */
#include "core/push/local_push_payload.h"

#include <QJsonValue>

namespace {

// Makes the number 42 and the text "42" the same id; a fraction is cut off. Null, missing and
// other types give empty text, which messagePushPayload treats as absent.
QString textOf(const QJsonValue& value) {
    if (value.isString()) {
        return value.toString();
    }
    if (value.isDouble()) {
        return QString::number(static_cast<qint64>(value.toDouble()));
    }
    return {};
}

// Accepts true, any number but 0, and the texts "true" (in any case) and "1". A missing value
// counts as false.
bool flagOf(const QJsonValue& value) {
    if (value.isBool()) {
        return value.toBool();
    }
    if (value.isDouble()) {
        return value.toDouble() != 0;
    }
    const QString text = value.toString().toLower();
    return text == QLatin1String("true") || text == QLatin1String("1");
}

} // namespace

std::optional<QJsonObject> messagePushPayload(const QJsonObject& conversation,
                                              const QString& viewerId, const QDateTime& notBefore) {
    // The conversation may be wrapped in "data" or be the event itself; a "data" that is no object
    // is ignored.
    const QJsonObject frame = conversation.value(QLatin1String("data")).isObject()
                                  ? conversation.value(QLatin1String("data")).toObject()
                                  : conversation;
    // A missing latest_message becomes an empty object here and is caught below through its empty
    // id.
    const QJsonObject message = frame.value(QLatin1String("latest_message")).toObject();
    const QString messageId = textOf(message.value(QLatin1String("id")));
    const QString slug = textOf(frame.value(QLatin1String("slug")));
    if (messageId.isEmpty() || slug.isEmpty()) {
        return std::nullopt;
    }
    const QString senderId = textOf(message.value(QLatin1String("sender_id")));
    // Without the check for an empty viewerId, a message lacking sender_id would equal an unknown
    // viewer and be dropped as the user's own.
    const bool own = (!viewerId.isEmpty() && senderId == viewerId) ||
                     message.value(QLatin1String("type")).toString() == QLatin1String("send");
    if (own || message.value(QLatin1String("message_type")).toString() == QLatin1String("system")) {
        return std::nullopt;
    }
    const QJsonValue unseen = frame.value(QLatin1String("unseen_messages_count"));
    // Only a numeric count can hold a message back: 0 stops it, 1 lets it pass, and a missing or
    // textual count is ignored.
    if (unseen.isDouble() && unseen.toDouble() <= 0) {
        return std::nullopt;
    }
    const QDateTime createdAt = QDateTime::fromString(
        message.value(QLatin1String("created_at")).toString(), Qt::ISODateWithMs);
    // A missing or unreadable created_at passes, as does a time equal to notBefore; only a time
    // known to be earlier is rejected.
    if (notBefore.isValid() && createdAt.isValid() && createdAt < notBefore) {
        return std::nullopt;
    }

    QJsonObject target{{QStringLiteral("id"), textOf(frame.value(QLatin1String("id")))},
                       {QStringLiteral("slug"), slug},
                       {QStringLiteral("name"), frame.value(QLatin1String("name"))},
                       {QStringLiteral("is_external_enabled"),
                        flagOf(frame.value(QLatin1String("is_external_enabled")))}};
    // Tests for the key, not the value, so an explicit null is passed on as null and an absent key
    // stays absent.
    if (frame.contains(QLatin1String("collection_id"))) {
        target.insert(QStringLiteral("collection_id"), frame.value(QLatin1String("collection_id")));
    }
    // The conversation's picture stands for the sender in the notification.
    const QJsonValue photo = frame.value(QLatin1String("photo"));
    if (photo.isString() && !photo.toString().isEmpty()) {
        target.insert(QStringLiteral("profile"), photo);
    }
    // A sender that is no object is taken as the name: "Ann" with sender_id 5 becomes id "5" and
    // name "Ann".
    const QJsonValue senderValue = message.value(QLatin1String("sender"));
    const QJsonObject sender =
        senderValue.isObject()
            ? senderValue.toObject()
            : QJsonObject{{QStringLiteral("id"), senderId}, {QStringLiteral("name"), senderValue}};
    // Message 17 gets the id "message_17", while message_id stays "17". The prefix keeps it apart
    // from a call with the same number.
    QJsonObject payload{{QStringLiteral("id"), QStringLiteral("message_") + messageId},
                        {QStringLiteral("event"), QStringLiteral("private_message_received")},
                        {QStringLiteral("message_id"), messageId},
                        {QStringLiteral("conversation"), target},
                        {QStringLiteral("sender"), sender},
                        {QStringLiteral("preview"), message.value(QLatin1String("message"))}};
    if (createdAt.isValid()) {
        payload.insert(QStringLiteral("created_at"), message.value(QLatin1String("created_at")));
    }
    return payload;
}

QJsonObject incomingCallPushPayload(const QString& callId, const QString& callerName) {
    QJsonObject payload{{QStringLiteral("id"), QStringLiteral("incoming_call_") + callId},
                        {QStringLiteral("type"), QStringLiteral("incoming_call")},
                        {QStringLiteral("call_id"), callId}};
    // An unknown name leaves the key out instead of sending an empty name.
    if (!callerName.isEmpty()) {
        payload.insert(QStringLiteral("caller_name"), callerName);
    }
    return payload;
}

QJsonObject callEndedPushPayload(const QString& callId) {
    return QJsonObject{{QStringLiteral("id"), QStringLiteral("call_ended_") + callId},
                       {QStringLiteral("type"), QStringLiteral("call_ended")},
                       {QStringLiteral("call_id"), callId}};
}
