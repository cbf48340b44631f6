#pragma once

#include "features/ask/domain/entities/chat_message.h"

#include <QJsonObject>
#include <QString>

namespace ask {

// The wire form of the assistant's message. Adds no member to ChatMessage: the object it was
// read from is the message's sourceJson, so a model kept in a list of messages loses nothing.
class ChatMessageModel : public ChatMessage {
public:
    ChatMessageModel() = default;
    explicit ChatMessageModel(ChatMessage message) : ChatMessage(std::move(message)) {}

    // Reads the `data` object when there is one. Throws JsonShapeError for a message without
    // an id or a time, or with a member of the wrong type.
    static ChatMessageModel fromJson(const QJsonObject& object);

    QJsonObject toJson() const;
    // The whole body in place of a shortened one, in the source JSON as well.
    ChatMessageModel withFullBody(const QString& body) const;
};

} // namespace ask
