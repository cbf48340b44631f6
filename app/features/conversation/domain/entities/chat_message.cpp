/*
 * Implements value comparison and changed copies for messages. Both treat the quoted message
 * specially, since it is held by shared pointer: comparison looks through the pointer, while
 * copying shares it.
 */
#include "features/conversation/domain/entities/chat_message.h"

#include "utils/common/apply_change.h"

namespace {

// Two nulls or the same object match at once, and a single null never matches. Otherwise the
// messages are compared by value, which follows their own replies in turn.
bool sameReply(const std::shared_ptr<const ChatMessage>& a,
               const std::shared_ptr<const ChatMessage>& b) {
    if (a == b) {
        return true;
    }
    return a && b && *a == *b;
}

} // namespace

// Written out because a defaulted comparison would compare replyTo by address. A new field must be
// added here by hand, or messages differing only in it would count as equal.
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

// Starts from a full copy, so isModel_ and fields outside ChatMessageChanges carry over. Lists and
// counts are independent: changing seenBy leaves seenCount as it was.
ChatMessage ChatMessage::copyWith(const ChatMessageChanges& c) const {
    ChatMessage copy = *this;
    applyChange(copy.attachments, c.attachments);
    applyChange(copy.isDeleted, c.isDeleted);
    applyChange(copy.isMe, c.isMe);
    applyChange(copy.isPinned, c.isPinned);
    applyChange(copy.isSeen, c.isSeen);
    applyChange(copy.mentions, c.mentions);
    applyChange(copy.reactions, c.reactions);
    applyChange(copy.reactsCount, c.reactsCount);
    if (c.replyTo) {
        copy.replyTo = c.replyTo;
    }
    applyChange(copy.seenBy, c.seenBy);
    applyChange(copy.seenCount, c.seenCount);
    applyChange(copy.seenUserIds, c.seenUserIds);
    applyChange(copy.senderAvatar, c.senderAvatar);
    applyChange(copy.status, c.status);
    applyChange(copy.unseenBy, c.unseenBy);
    applyChange(copy.unseenCount, c.unseenCount);
    applyChange(copy.unseenUserIds, c.unseenUserIds);
    return copy;
}
