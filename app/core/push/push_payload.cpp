/*
 * Turns a raw push payload into the event name, title, subtitle and avatar of a notification.
 * notificationFromPushPayload first evens out the payload with preparePushPayloadForModel, then
 * gives it to the installed parser, or to basicPushNotificationContent when there is none. The
 * parser is process-wide and looked up on each call, so a newly installed one applies from the
 * next payload on. The two predicates at the end classify a push, one by its parsed content and
 * the other by its raw payload.
 */
#include "core/push/push_payload.h"

#include "core/logging/dev_log.h"
#include "core/types/json_fields.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

namespace {

const QString kPushPayloadLog = QStringLiteral("PushyService");

PushNotificationModelParser& parserSlot() {
    static PushNotificationModelParser parser;
    return parser;
}

// A non-empty text that decodes to an object or a list becomes it; anything else stays.
QJsonValue jsonIfText(const QJsonValue& value) {
    // For example, the text {"id":1} becomes an object, while a plain "Hello" does not parse and
    // is returned unchanged.
    if (!value.isString() || value.toString().isEmpty()) {
        return value;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(value.toString().toUtf8(), &error);
    if (error.error != QJsonParseError::NoError) {
        return value;
    }
    if (document.isObject()) {
        return document.object();
    }
    if (document.isArray()) {
        return document.array();
    }
    return value;
}

// "private_message_received" becomes "Private message received". Empty text, or underscores alone,
// must be caught before the first character is accessed.
QString humanizedEvent(const QString& event) {
    QString text = QString(event).replace(QLatin1Char('_'), QLatin1Char(' ')).trimmed();
    if (text.isEmpty()) {
        return QStringLiteral("Notification");
    }
    text[0] = text[0].toUpper();
    return text;
}

QString avatarOf(const QJsonObject& meta) {
    // The order is the priority, and the first non-empty profile wins. The conversation comes
    // first, which is where messagePushPayload puts the picture.
    for (const char* holder : {"conversation", "mentioned_by", "replied_by", "commented_by",
                               "reacted_by", "sender", "buzzed_by"}) {
        const QString profile = json_fields::lenientTextAt(meta, {holder, "profile"});
        if (!profile.isEmpty()) {
            return profile;
        }
    }
    if (const QString text = json_fields::lenientScalarText(meta, "inviter_profile",
                                                            json_fields::NumberText::sixDigits);
        !text.isEmpty()) {
        return text;
    }
    if (const QString text = json_fields::lenientTextAt(meta, {"user", "profile"});
        !text.isEmpty()) {
        return text;
    }
    if (const QString text = json_fields::lenientScalarText(meta, "user_profile",
                                                            json_fields::NumberText::sixDigits);
        !text.isEmpty()) {
        return text;
    }
    if (const QString text = json_fields::lenientTextAt(meta, {"author", "profile"});
        !text.isEmpty()) {
        return text;
    }
    return json_fields::lenientScalarText(meta, "profile", json_fields::NumberText::sixDigits);
}

} // namespace

// An empty function brings back the basic parsing.
void installPushNotificationModelParser(PushNotificationModelParser parser) {
    parserSlot() = std::move(parser);
}

PushNotificationContent basicPushNotificationContent(const QJsonObject& json) {
    PushNotificationContent content;
    // The first key holding a value decides, whatever its type.
    constexpr json_fields::NumberText form = json_fields::NumberText::sixDigits;
    // Set before the title, which falls back to it: an event "Call_Missed" without any title key
    // gives rawEvent "call_missed" and the title "Call missed".
    content.rawEvent =
        json_fields::firstLooseText(json, {"event", "type", "notification_type", "kind"}, form)
            .value_or(QString())
            .toLower();
    content.title = json_fields::firstLooseText(json, {"title", "name", "subject"}, form)
                        .value_or(humanizedEvent(content.rawEvent));
    content.subtitle =
        json_fields::firstLooseText(json, {"subtitle", "message", "body", "description"}, form)
            .value_or(QString());
    content.avatarUrl = avatarOf(json.value(QStringLiteral("meta")).toObject());
    return content;
}

QJsonObject preparePushPayloadForModel(const QJsonObject& payload) {
    // Changes go into the copy; the original payload is still needed below as the source of the
    // top-level fields.
    QJsonObject copy = payload;
    const QJsonValue meta = copy.value(QStringLiteral("meta"));
    // Meta may arrive as JSON text. Only text that decodes to an object replaces it; after a parse
    // error, or for a list, the text stays for now.
    if (meta.isString() && !meta.toString().isEmpty()) {
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(meta.toString().toUtf8(), &error);
        if (error.error != QJsonParseError::NoError) {
            devLog(QStringLiteral("failed to decode push meta: ") + error.errorString(),
                   kPushPayloadLog);
        } else if (document.isObject()) {
            copy.insert(QStringLiteral("meta"), document.object());
        }
    }

    // A meta that is still text or a list reads as an empty object here, so it is replaced only if
    // one of the three fields below is found.
    QJsonObject newMeta = copy.value(QStringLiteral("meta")).toObject();
    for (const QString& key :
         {QStringLiteral("conversation"), QStringLiteral("sender"), QStringLiteral("preview")}) {
        // What meta already holds wins over the top level. A payload from messagePushPayload has
        // no meta, so it gains one with all three fields, and avatarOf can then find the
        // conversation's picture.
        if (!newMeta.contains(key) && payload.contains(key)) {
            newMeta.insert(key, jsonIfText(payload.value(key)));
        }
    }
    // With nothing to add, meta is left as it was instead of becoming an empty object.
    if (!newMeta.isEmpty()) {
        copy.insert(QStringLiteral("meta"), newMeta);
    }
    const QJsonValue conversation = copy.value(QStringLiteral("conversation"));
    // The loop above decoded only the copy inside meta, so the top-level conversation is decoded
    // separately; sender and preview keep their top-level form.
    if (conversation.isString()) {
        copy.insert(QStringLiteral("conversation"), jsonIfText(conversation));
    }
    return copy;
}

PushNotificationContent notificationFromPushPayload(const QJsonObject& payload) {
    const QJsonObject prepared = preparePushPayloadForModel(payload);
    const PushNotificationModelParser& parser = parserSlot();
    return parser ? parser(prepared) : basicPushNotificationContent(prepared);
}

// With the basic parsing, the event name is empty when none of "event", "type",
// "notification_type" and "kind" holds a value.
bool isBackendPush(const PushNotificationContent& notification) {
    return !notification.rawEvent.isEmpty();
}

// Compares the top-level "type" exactly, including case. These are the values set by
// incomingCallPushPayload and callEndedPushPayload; a message payload carries "event" instead and
// gives false.
bool isCallPush(const QJsonObject& payload) {
    const QString type = payload.value(QStringLiteral("type")).toString();
    return type == QLatin1String("incoming_call") || type == QLatin1String("call_ended");
}
