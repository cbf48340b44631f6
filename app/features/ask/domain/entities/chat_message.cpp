#include "features/ask/domain/entities/chat_message.h"

namespace ask {

ChatMessage ChatMessage::copyWith(const ChatMessageChanges& changes) const {
    ChatMessage copy = *this;
    if (changes.id) {
        copy.id = *changes.id;
    }
    if (changes.content) {
        copy.content = *changes.content;
    }
    if (changes.timestamp) {
        copy.timestamp = *changes.timestamp;
    }
    if (changes.status) {
        copy.status = *changes.status;
    }
    if (changes.attachments) {
        copy.attachments = *changes.attachments;
    }
    if (changes.seeMore) {
        copy.seeMore = *changes.seeMore;
    }
    if (isModel()) {
        if (changes.isMe) {
            copy.isMe = *changes.isMe;
        }
        if (changes.sourceJson) {
            copy.sourceJson = *changes.sourceJson;
        }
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

bool isLocalMessageId(const QString& id) {
    return id.startsWith(QLatin1String("temp_")) || id.startsWith(QLatin1String("user_")) ||
           id.startsWith(QLatin1String("ai_stream_"));
}

} // namespace ask
