#pragma once

#include "features/ask/domain/entities/chat_conversation.h"

#include <QDateTime>
#include <QJsonObject>

namespace ask {

class ChatConversationModel : public ChatConversation {
public:
    ChatConversationModel() = default;
    explicit ChatConversationModel(ChatConversation conversation)
        : ChatConversation(std::move(conversation)) {}

    // Missing values take their defaults, `now` standing in for absent times. A missing or
    // non-text id, name or slug, a value of the wrong type or a date that does not parse
    // throws JsonShapeError. "latest_message" is optional; absent, its values count as missing.
    static ChatConversationModel fromJson(const QJsonObject& json, const QDateTime& now);
    // Its own keys ("last_message", "unread_count", "avatar_url"); fromJson does not read them.
    QJsonObject toJson() const;
};

} // namespace ask
