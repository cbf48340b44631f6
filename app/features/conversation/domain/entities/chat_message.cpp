#include "features/conversation/domain/entities/chat_message.h"

namespace {

bool sameReply(const std::shared_ptr<const ChatMessage>& a,
               const std::shared_ptr<const ChatMessage>& b) {
    if (a == b) {
        return true;
    }
    return a && b && *a == *b;
}

template <class T> void replace(T& field, const std::optional<T>& value) {
    if (value) {
        field = *value;
    }
}

} // namespace

bool ChatMessage::operator==(const ChatMessage& o) const {
    return isModel_ == o.isModel_ && id == o.id && conversationId == o.conversationId &&
           senderId == o.senderId && senderName == o.senderName && senderAvatar == o.senderAvatar &&
           content == o.content && messageType == o.messageType && timestamp == o.timestamp &&
           status == o.status && metadata == o.metadata && isMe == o.isMe &&
           attachments == o.attachments && createdAt == o.createdAt &&
           sameReply(replyTo, o.replyTo) && reactions == o.reactions &&
           wasForwarded == o.wasForwarded && wasEdited == o.wasEdited && seeMore == o.seeMore &&
           seenUserIds == o.seenUserIds && unseenUserIds == o.unseenUserIds && seenBy == o.seenBy &&
           unseenBy == o.unseenBy && seenCount == o.seenCount && unseenCount == o.unseenCount &&
           reactsCount == o.reactsCount && commentsCount == o.commentsCount &&
           systemEventType == o.systemEventType && systemTarget == o.systemTarget &&
           callDurationSeconds == o.callDurationSeconds && isDeleted == o.isDeleted &&
           isSeen == o.isSeen && isPinned == o.isPinned &&
           autoDeleteSeconds == o.autoDeleteSeconds && bodyMentionIds == o.bodyMentionIds &&
           mentions == o.mentions && uploadIds == o.uploadIds;
}

ChatMessage ChatMessage::copyWith(const ChatMessageChanges& c) const {
    ChatMessage copy = *this;
    replace(copy.attachments, c.attachments);
    replace(copy.isDeleted, c.isDeleted);
    replace(copy.isMe, c.isMe);
    replace(copy.isPinned, c.isPinned);
    replace(copy.isSeen, c.isSeen);
    replace(copy.mentions, c.mentions);
    replace(copy.reactions, c.reactions);
    replace(copy.reactsCount, c.reactsCount);
    if (c.replyTo) {
        copy.replyTo = c.replyTo;
    }
    replace(copy.seenBy, c.seenBy);
    replace(copy.seenCount, c.seenCount);
    replace(copy.seenUserIds, c.seenUserIds);
    if (c.senderAvatar) {
        copy.senderAvatar = c.senderAvatar;
    }
    replace(copy.status, c.status);
    replace(copy.unseenBy, c.unseenBy);
    replace(copy.unseenCount, c.unseenCount);
    replace(copy.unseenUserIds, c.unseenUserIds);
    return copy;
}
