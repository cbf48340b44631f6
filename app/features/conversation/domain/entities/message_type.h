#pragma once

#include <QString>

#include <optional>

// What a chat message shows.
enum class MessageType { text, image, file, audio, system };

// The value's name ("text", "image", ...), as written in JSON.
QString messageTypeName(MessageType type);
// Case-insensitive match of a name; nothing for any other text.
std::optional<MessageType> messageTypeFromName(const QString& name);
