#pragma once

#include "features/conversation/domain/entities/chat_message.h"

#include <QJsonObject>

struct SocketNewMessage;

// A chat message read from the server, with the object it was read from.
class ChatMessageModel : public ChatMessage {
public:
    ChatMessageModel() { isModel_ = true; }

    // The server's message object exactly as received (after unwrapping "data"). The
    // caches store this, never toJson(); it takes no part in equality.
    QJsonObject rawJson;

    // Reads one message; a "data" object is unwrapped. Throws JsonShapeError on a
    // value of the wrong kind, a missing or non-text "id" (non-system messages) or a
    // date-time that does not parse.
    static ChatMessageModel fromJson(const QJsonObject& json);

    // Reads the payload of a NewMessage frame and tells whether the full message must be
    // fetched before it is shown. Throws like fromJson.
    static SocketNewMessage parseSocketNewMessage(const QJsonObject& payload);

    // A JSON form of its own; not a full copy (readers, reactions, reply, counts and
    // system fields are left out) and never read back.
    QJsonObject toJson() const;

    // Keeps rawJson unchanged.
    ChatMessageModel copyWith(const ChatMessageChanges& changes) const;
};

struct SocketNewMessage {
    ChatMessageModel message;
    bool needsDetail = true;
};
