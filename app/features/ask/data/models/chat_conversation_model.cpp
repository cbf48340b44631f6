/*
 * Turns a conversation from the server's JSON into a model, and a model into flat JSON with keys
 * of its own. Reading checks the three required texts first, then derives the preview line and
 * display time from the nested latest message, falling back to the conversation itself. The caller
 * passes in the current time, so reading depends on its arguments and not on a clock. A shape
 * error leaves by exception, so no half-filled model reaches the caller.
 */
#include "features/ask/data/models/chat_conversation_model.h"

#include "core/types/json_fields.h"

#include <QJsonArray>

#include <cmath>

namespace ask {

namespace {

// A present date must parse; absent or null gives none.
std::optional<QDateTime> conversationDate(const QJsonObject& json, const char* key) {
    const QJsonValue value = json.value(QLatin1String(key));
    if (json_fields::isMissing(value)) {
        return std::nullopt;
    }
    // A number is refused here and not taken as an epoch time.
    if (!value.isString()) {
        throw JsonShapeError(std::string("conversation: \"") + key + "\" is not a date");
    }
    const std::optional<QDateTime> parsed = json_fields::parseIsoDateTime(value.toString());
    if (!parsed) {
        throw JsonShapeError(std::string("conversation: \"") + key + "\" does not parse");
    }
    return parsed;
}

// Stands in for the text of a message that has none. Any other kind, "text" included, gives an
// empty string.
QString previewOfKind(const QString& kind) {
    if (kind == QLatin1String("image")) {
        return QStringLiteral("Photo");
    }
    if (kind == QLatin1String("audio")) {
        return QStringLiteral("Audio");
    }
    if (kind == QLatin1String("file")) {
        return QStringLiteral("File");
    }
    return QString();
}

} // namespace

ChatConversationModel ChatConversationModel::fromJson(const QJsonObject& json,
                                                      const QDateTime& now) {
    using json_fields::strictBool;
    using json_fields::strictText;
    ChatConversationModel model;
    model.id = json_fields::requiredText(json, QLatin1String("id"));
    model.name = json_fields::requiredText(json, QLatin1String("name"));
    model.slug = json_fields::requiredText(json, QLatin1String("slug"));

    // With no latest message an empty object takes its place, so the lookups below find nothing
    // and use their defaults without a separate branch.
    const QJsonObject latest =
        json_fields::strictObject(json, QStringLiteral("latest_message")).value_or(QJsonObject());
    const QString message = strictText(latest, QStringLiteral("message"), QString());
    // An empty text counts as none: message "" with message_type "image" previews as "Photo",
    // while a caption on the same image is shown as it is.
    model.lastMessage = message.isEmpty()
                            ? previewOfKind(strictText(latest, QStringLiteral("message_type"),
                                                       QStringLiteral("text")))
                            : message;

    const QJsonValue latestCreated = latest.value(QLatin1String("created_at"));
    const QJsonValue created = json.value(QLatin1String("created_at"));
    // The text is kept as sent, without parsing. A created_at of the latest message that is not
    // text is passed over here and does not throw, unlike the conversation's own dates below.
    if (latestCreated.isString()) {
        model.timestamp = latestCreated.toString();
    } else if (created.isString()) {
        model.timestamp = created.toString();
    } else {
        // Local time formatted this way carries no UTC offset, so the text has to be read back as
        // local time.
        model.timestamp = now.toLocalTime().toString(Qt::ISODateWithMs);
    }

    const std::optional<qint64> unread =
        json_fields::strictInt(json, QStringLiteral("unseen_messages_count"));
    model.unreadCount = int(unread.value_or(0));
    model.isOnline = strictBool(json, QStringLiteral("is_online")).value_or(false);
    model.avatarUrl = strictText(json, QStringLiteral("photo"));
    // toArray gives an empty array for a value that is not one, so such a value leaves the list
    // empty. Elements are kept as raw JSON, unchecked.
    for (const QJsonValue& participant : json.value(QLatin1String("participants")).toArray()) {
        model.participants.append(participant);
    }
    // Only an absent or null date becomes now; a present but malformed one has already thrown
    // inside the helper.
    model.createdAt = conversationDate(json, "created_at").value_or(now);
    model.updatedAt = conversationDate(json, "updated_at").value_or(now);
    model.isBaseConversation =
        strictBool(json, QStringLiteral("is_base_conversation")).value_or(false);
    const QJsonValue retention = json.value(QLatin1String("retention_days"));
    // The fraction is cut toward zero, so 30.9 gives 30. Absent or null leaves the optional empty,
    // which differs from a retention of 0; text such as "30" throws.
    if (retention.isDouble() && std::isfinite(retention.toDouble())) {
        model.retentionDays = int(std::trunc(retention.toDouble()));
    } else if (!json_fields::isMissing(retention)) {
        throw JsonShapeError("conversation: \"retention_days\" is not a number");
    }
    // Unlike the other flags this one defaults to true, so a reply that omits it leaves vision on.
    model.supportsVision = strictBool(json, QStringLiteral("supports_vision")).value_or(true);
    return model;
}

QJsonObject ChatConversationModel::toJson() const {
    QJsonArray people;
    for (const QJsonValue& participant : participants) {
        people.append(participant);
    }
    // Dates are written in the zone they are held in, and an empty retention becomes null so that
    // it stays distinct from 0.
    return QJsonObject{
        {"id", id},
        {"name", name},
        {"slug", slug},
        {"last_message", lastMessage},
        {"timestamp", timestamp},
        {"unread_count", unreadCount},
        {"is_online", isOnline},
        {"avatar_url", json_fields::orNull(avatarUrl)},
        {"participants", people},
        {"created_at", createdAt.toString(Qt::ISODateWithMs)},
        {"updated_at", updatedAt.toString(Qt::ISODateWithMs)},
        {"is_base_conversation", isBaseConversation},
        {"retention_days", retentionDays ? QJsonValue(*retentionDays) : QJsonValue()},
        {"supports_vision", supportsVision},
    };
}

} // namespace ask
