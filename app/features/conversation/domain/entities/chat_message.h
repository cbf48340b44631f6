#pragma once

#include "features/attachment/domain/entities/attachment.h"
#include "features/conversation/domain/entities/message_mention.h"
#include "features/conversation/domain/entities/message_reaction.h"
#include "features/conversation/domain/entities/message_status.h"
#include "features/conversation/domain/entities/message_type.h"
#include "features/conversation/domain/entities/seen_by.h"
#include "features/conversation/domain/entities/system_message_target.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class ChatMessage;

// The fields copyWith may replace; an unset member (or a null replyTo) keeps the
// current value, so replyTo and senderAvatar cannot be cleared this way.
struct ChatMessageChanges {
    std::optional<QList<Attachment>> attachments;
    std::optional<bool> isDeleted;
    std::optional<bool> isMe;
    std::optional<bool> isPinned;
    std::optional<bool> isSeen;
    std::optional<QList<MessageMention>> mentions;
    std::optional<QList<MessageReaction>> reactions;
    std::optional<int> reactsCount;
    std::shared_ptr<const ChatMessage> replyTo;
    std::optional<QList<SeenBy>> seenBy;
    std::optional<int> seenCount;
    std::optional<QStringList> seenUserIds;
    std::optional<QString> senderAvatar;
    std::optional<MessageStatus> status;
    std::optional<QList<SeenBy>> unseenBy;
    std::optional<int> unseenCount;
    std::optional<QStringList> unseenUserIds;
};

// One message of a conversation, immutable by convention: replace it with copyWith.
// A ChatMessage is an optimistic message or a server message handed on as an entity;
// the latter still counts as a ChatMessageModel for equality (see isModel()).
class ChatMessage {
public:
    QString id; // server id, or "temp_<uuid>" while an optimistic send is pending
    QString conversationId;
    QString senderId;
    QString senderName;
    std::optional<QString> senderAvatar;
    QString content; // plain text with mention tokens, or a rich-text delta
    MessageType messageType = MessageType::text;
    QDateTime timestamp;
    MessageStatus status = MessageStatus::delivered;
    std::optional<QJsonObject> metadata;
    bool isMe = false;
    QList<Attachment> attachments;
    QDateTime createdAt;
    std::shared_ptr<const ChatMessage> replyTo; // null when the message quotes nothing
    QList<MessageReaction> reactions;
    bool wasForwarded = false;
    bool wasEdited = false;
    bool seeMore = false;
    QStringList seenUserIds;
    QStringList unseenUserIds;
    QList<SeenBy> seenBy;
    QList<SeenBy> unseenBy;
    int seenCount = 0;
    int unseenCount = 0;
    int reactsCount = 0;
    int commentsCount = 0;
    std::optional<QString> systemEventType;
    std::optional<SystemMessageTarget> systemTarget;
    std::optional<int> callDurationSeconds;
    bool isDeleted = false;
    bool isSeen = false;
    bool isPinned = false;
    std::optional<int> autoDeleteSeconds;
    QStringList bodyMentionIds;
    QList<MessageMention> mentions;
    std::optional<QStringList> uploadIds; // kept so a failed send can be retried

    // Whether the message was read from the server (a ChatMessageModel, or a copy of one).
    bool isModel() const { return isModel_; }

    // Same class and equal fields (lists element by element, the reply by value).
    bool operator==(const ChatMessage& other) const;

    ChatMessage copyWith(const ChatMessageChanges& changes) const;

protected:
    bool isModel_ = false;
};
