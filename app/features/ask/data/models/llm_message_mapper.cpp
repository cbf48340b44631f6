/*
 * Converts chat messages to and from a compact JSON row for the AI chats. Authorship is reduced to
 * a role: isMe decides it on writing, and on reading the role decides isMe, the sender id and the
 * name. Type and status are not stored, so a row comes back as read text whatever the message was
 * before.
 */
#include "features/ask/data/models/llm_message_mapper.h"

#include "core/types/json_fields.h"
#include "features/attachment/domain/entities/attachment_model.h"

#include <QJsonArray>

namespace ask {

namespace {

const QString kLlmUserRole = QStringLiteral("user");

} // namespace

QJsonObject LlmMessageMapper::attachmentToJson(const Attachment& attachment) {
    // The insert replaces any purged_at the attachment model wrote itself, and writes an explicit
    // null when there is none.
    QJsonObject json = AttachmentModel(attachment).toJson();
    // The purge time stays in the zone it is held in.
    json.insert(QStringLiteral("purged_at"),
                attachment.purgedAt ? QJsonValue(attachment.purgedAt->toString(Qt::ISODateWithMs))
                                    : QJsonValue(QJsonValue::Null));
    return json;
}

QJsonObject LlmMessageMapper::toJson(const ChatMessage& message) {
    QJsonArray attachments;
    for (const Attachment& attachment : message.attachments) {
        attachments.append(attachmentToJson(attachment));
    }
    QJsonObject json;
    json.insert(QStringLiteral("id"), message.id);
    json.insert(QStringLiteral("session_id"), message.conversationId);
    json.insert(QStringLiteral("role"), message.isMe ? kLlmUserRole : QStringLiteral("assistant"));
    json.insert(QStringLiteral("content"), message.content);
    json.insert(QStringLiteral("attachments"), attachments);
    // Converted to UTC first, so the text ends in Z and messages held in different zones give
    // comparable times.
    json.insert(QStringLiteral("created_at"),
                message.timestamp.toUTC().toString(Qt::ISODateWithMs));
    return json;
}

ChatMessage LlmMessageMapper::toChatMessage(const QJsonObject& json,
                                            const std::optional<QString>& fallbackSessionId) {
    // A missing role means the assistant. Any role other than exactly "user" is treated the same
    // way, so "User" or "system" is not the user's.
    const bool mine = json_fields::strictText(json, QStringLiteral("role"),
                                              QStringLiteral("assistant")) == kLlmUserRole;
    ChatMessage message;
    message.id = json_fields::strictText(json, QStringLiteral("id"), {});
    // The row's own session wins, then the fallback, then an empty string. An empty session_id
    // that is present still counts as the row's own.
    message.conversationId = json_fields::strictText(json, QStringLiteral("session_id"))
                                 .value_or(fallbackSessionId.value_or(QString()));
    // Fixed ids and names, since the row holds no sender. The ids are not written back by toJson,
    // which goes by isMe.
    message.senderId = mine ? QStringLiteral("current_user") : QStringLiteral("assistant");
    message.senderName = mine ? QStringLiteral("You") : QStringLiteral("AI Assistant");
    message.content = json_fields::strictText(json, QStringLiteral("content"), {});
    message.type = MessageType::text;
    // The clock only when the row has no time: reading it costs a time-zone lookup per row.
    const std::optional<QDateTime> createdAt =
        json_fields::textTime(json, QStringLiteral("created_at"));
    message.timestamp = createdAt ? *createdAt : QDateTime::currentDateTime();
    message.status = MessageStatus::read;
    message.isMe = mine;
    // The list goes through the shared attachment reader, so errors it raises leave this function
    // too.
    for (const AttachmentModel& attachment :
         AttachmentModel::listFromJson(json.value(QStringLiteral("attachments")))) {
        message.attachments.append(attachment);
    }
    return message;
}

} // namespace ask
