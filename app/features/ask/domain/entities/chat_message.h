#pragma once

#include "features/attachment/domain/entities/attachment.h"
#include "features/conversation/domain/entities/message_status.h"
#include "features/conversation/domain/entities/message_type.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// The assistant chats' message, apart from the conversation feature's namesake.
namespace ask {

// The same five kinds and five states as a conversation's messages.
using ::MessageStatus;
using ::MessageType;

// The fields copyWith may replace; an unset member keeps the current value.
struct ChatMessageChanges {
    std::optional<QString> id;
    std::optional<QString> content;
    std::optional<QDateTime> timestamp;
    std::optional<MessageStatus> status;
    std::optional<QList<Attachment>> attachments;
    std::optional<bool> seeMore;
    // Model copies only.
    std::optional<bool> isMe;
    std::optional<QJsonObject> sourceJson;
};

// One message of the company assistant or of a personal AI chat. A message read from the
// server (a ChatMessageModel) keeps the object it was read from in sourceJson, which is what
// the cache stores; a message made on the device has none. sourceJson takes no part in
// equality.
class ChatMessage {
public:
    QString id;
    QString conversationId;
    QString senderId;
    QString senderName;
    std::optional<QString> senderAvatar;
    QString content;
    MessageType type = MessageType::text;
    QDateTime timestamp;
    MessageStatus status = MessageStatus::delivered;
    std::optional<QJsonObject> metadata;
    bool isMe = false;
    QList<Attachment> attachments;
    bool seeMore = false;

    std::optional<QJsonObject> sourceJson;

    bool isModel() const { return sourceJson.has_value(); }

    // A plain message's copy ignores isMe and sourceJson; a model's copy keeps its source
    // unless one is given.
    ChatMessage copyWith(const ChatMessageChanges& changes) const;

    bool operator==(const ChatMessage& other) const;
};

// Local ids: the optimistic question, a personal chat's question, an answer assembled on
// the device. Such messages are never fetched, hydrated or cached.
bool isLocalMessageId(const QString& id);

} // namespace ask
