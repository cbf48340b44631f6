#pragma once

#include "features/ask/domain/entities/chat_message.h"

#include <QJsonObject>
#include <QString>

#include <optional>

namespace ask {

// Between the chat message and the personal AI chats' message JSON (server and cache).
class LlmMessageMapper {
public:
    // id, session_id, role, content, attachments, created_at (UTC ISO-8601 with fraction).
    static QJsonObject toJson(const ChatMessage& message);
    // Throws JsonShapeError when a member holds another type than text where text is read.
    static ChatMessage toChatMessage(const QJsonObject& json,
                                     const std::optional<QString>& fallbackSessionId = {});

private:
    static QJsonObject attachmentToJson(const Attachment& attachment);
};

} // namespace ask
