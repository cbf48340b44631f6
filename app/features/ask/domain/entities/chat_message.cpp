/*
 * Copies and compares chat messages and recognises ids made on the device. A copy starts as the
 * whole message, and then the given changes are laid over it.
 */
#include "features/ask/domain/entities/chat_message.h"

#include "utils/common/apply_change.h"

namespace ask {

ChatMessage ChatMessage::copyWith(const ChatMessageChanges& changes) const {
    ChatMessage copy = *this;
    applyChange(copy.id, changes.id);
    applyChange(copy.content, changes.content);
    applyChange(copy.timestamp, changes.timestamp);
    applyChange(copy.status, changes.status);
    applyChange(copy.attachments, changes.attachments);
    applyChange(copy.seeMore, changes.seeMore);
    // Tests the original, not the copy, so a plain message cannot become a model by being given a
    // sourceJson; with isMe false and a change to true, it stays false.
    if (isModel()) {
        applyChange(copy.isMe, changes.isMe);
        applyChange(copy.sourceJson, changes.sourceJson);
    }
    return copy;
}

bool ChatMessage::operator==(const ChatMessage& other) const {
    return id == other.id && conversationId == other.conversationId && senderId == other.senderId &&
           senderName == other.senderName && senderAvatar == other.senderAvatar &&
           content == other.content && type == other.type && timestamp == other.timestamp &&
           status == other.status && metadata == other.metadata && isMe == other.isMe &&
           attachments == other.attachments && seeMore == other.seeMore;
}

// Only the start counts, and case matters: "temp_7" is local, while "7_temp_" and an empty id are
// not.
bool isLocalMessageId(const QString& id) {
    return id.startsWith(QLatin1String("temp_")) || id.startsWith(QLatin1String("user_")) ||
           id.startsWith(QLatin1String("ai_stream_"));
}

} // namespace ask
