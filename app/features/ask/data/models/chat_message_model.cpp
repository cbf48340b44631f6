/*
 * Reads a chat message from the server's JSON, writes it back in a form the same reader accepts,
 * and can swap a shortened body for the full one. Reading unwraps an optional data object, then
 * resolves the sender, type, time and status from alternative keys. The unwrapped object is stored
 * with the message, so fields and stored source describe the same thing and must be changed
 * together, as withFullBody does. A missing id or time ends the reading with an exception.
 */
#include "features/ask/data/models/chat_message_model.h"

#include "core/types/json_fields.h"
#include "features/attachment/domain/entities/attachment_model.h"

#include <QJsonArray>

namespace ask {

namespace {

// `sender_id` (a number as its decimal text) is the sender; without it `sender` is, when the
// object also names the sender (the form toJson writes). The name is `sender_name`, else a
// textual `sender`.
void askReadSender(const QJsonObject& object, ChatMessage& message) {
    const QJsonValue senderId = object.value(QLatin1String("sender_id"));
    const QJsonValue sender = object.value(QLatin1String("sender"));
    const std::optional<QString> senderName = json_fields::firstText(object, {"sender_name"});
    if (senderId.isString()) {
        message.senderId = senderId.toString();
    } else if (senderId.isDouble()) {
        // Going through qint64 keeps the digits: 1234567 becomes "1234567", where QString::number
        // on the double would give "1.23457e+06".
        message.senderId = QString::number(qint64(senderId.toDouble()));
    } else if (senderName && sender.isString()) {
        message.senderId = sender.toString();
    } else if (senderName && sender.isDouble()) {
        message.senderId = QString::number(qint64(sender.toDouble()));
    }
    if (senderName) {
        message.senderName = *senderName;
    } else if (sender.isString()) {
        message.senderName = sender.toString();
    }
}

} // namespace

ChatMessageModel ChatMessageModel::fromJson(const QJsonObject& object) {
    QJsonObject source = object;
    const QJsonValue wrapped = object.value(QLatin1String("data"));
    // A data member that is null is present, not undefined, so it throws below; only an absent one
    // means the message is the object itself.
    if (!wrapped.isUndefined()) {
        if (!wrapped.isObject()) {
            throw JsonShapeError("the message's data is not an object");
        }
        source = wrapped.toObject();
    }
    ChatMessageModel message;
    const std::optional<QString> id = json_fields::firstText(source, {"id"});
    if (!id) {
        throw JsonShapeError("the message has no id");
    }
    message.id = *id;
    message.conversationId =
        json_fields::firstText(source, {"conversation_id"}).value_or(QString());
    askReadSender(source, message);
    message.senderAvatar = json_fields::firstText(source, {"profile", "sender_avatar"});
    message.content =
        json_fields::firstText(source, {"message", "content", "text"}).value_or(QString());

    const std::optional<QString> direction = json_fields::firstText(source, {"type"});
    // The type member can carry a direction or a kind of message, so message_type goes first. With
    // neither, or with a name that is not recognised, the message is text. Lowercasing makes
    // "IMAGE" and "image" equal.
    const QString typeName = json_fields::firstText(source, {"message_type"})
                                 .value_or(direction.value_or(QStringLiteral("text")));
    message.type = messageTypeFromName(typeName.toLower()).value_or(MessageType::text);

    const std::optional<QString> time = json_fields::firstText(source, {"created_at", "timestamp"});
    // No current time is put in its place: the message is refused, so its timestamp is one the
    // server gave.
    if (!time) {
        throw JsonShapeError("the message has no time");
    }
    const std::optional<QDateTime> timestamp = json_fields::parseIsoDateTime(*time);
    if (!timestamp) {
        throw JsonShapeError("the message's time is not a date-time");
    }
    message.timestamp = *timestamp;

    // An empty optional compares unequal to the text, so a message without a direction counts as
    // not sent by the user at this point.
    const bool sentByMe = direction == QLatin1String("send");
    const QJsonValue seen = source.value(QLatin1String("seen"));
    // A non-empty seen list wins over the direction, so a sent message that was seen is read, not
    // sent. An empty list counts as unseen.
    if (seen.isArray() && !seen.toArray().isEmpty()) {
        message.status = MessageStatus::read;
    } else if (sentByMe) {
        message.status = MessageStatus::sent;
    } else {
        message.status = MessageStatus::delivered;
    }
    const QJsonValue metadata = source.value(QLatin1String("metadata"));
    // Metadata of any other type is dropped without an error.
    if (metadata.isObject()) {
        message.metadata = metadata.toObject();
    }
    // Either sign is enough: direction "send", or is_me true. The status above looked at the
    // direction alone, so is_me by itself leaves an unseen message delivered.
    message.isMe = sentByMe || json_fields::strictBool(source, "is_me").value_or(false);
    for (const AttachmentModel& attachment :
         AttachmentModel::listFromJson(source.value(QLatin1String("attachments")))) {
        message.attachments.append(attachment);
    }
    message.seeMore = json_fields::strictBool(source, "see_more").value_or(false);
    // Stores the unwrapped object, so its keys sit at the top level where withFullBody replaces
    // them.
    message.sourceJson = source;
    return message;
}

QJsonObject ChatMessageModel::toJson() const {
    QJsonArray seen;
    // fromJson looks at whether the list is empty, not at who is in it, so one placeholder entry
    // brings the read status back. Other statuses are not written and come back as sent or
    // delivered from the direction.
    if (status == MessageStatus::read) {
        seen.append(QStringLiteral("user"));
    }
    // The sender goes out together with sender_name, which is what lets askReadSender take it as
    // the id. Ownership is carried by type: "send" reads back as isMe.
    return QJsonObject{
        {QStringLiteral("id"), id},
        {QStringLiteral("conversation_id"), conversationId},
        {QStringLiteral("sender"), senderId},
        {QStringLiteral("sender_name"), senderName},
        {QStringLiteral("profile"), senderAvatar ? QJsonValue(*senderAvatar) : QJsonValue()},
        {QStringLiteral("message"), content},
        {QStringLiteral("message_type"), messageTypeName(type)},
        {QStringLiteral("type"), isMe ? QStringLiteral("send") : QStringLiteral("receive")},
        {QStringLiteral("created_at"), json_fields::formatIsoDateTime(timestamp)},
        {QStringLiteral("seen"), seen},
        {QStringLiteral("metadata"), metadata ? QJsonValue(*metadata) : QJsonValue()},
    };
}

ChatMessageModel ChatMessageModel::withFullBody(const QString& body) const {
    ChatMessageModel copy = *this;
    copy.content = body;
    copy.seeMore = false;
    // Without a stored source this starts from an empty object, and the copy's source then holds
    // just the two members set here. The JSON is copied on write, so this message keeps its own.
    QJsonObject source = sourceJson.value_or(QJsonObject());
    // The body goes under "message", the first of the keys fromJson tries, so an older "content"
    // or "text" in the source does not hide it.
    source.insert(QStringLiteral("message"), body);
    source.insert(QStringLiteral("see_more"), false);
    copy.sourceJson = source;
    return copy;
}

} // namespace ask
