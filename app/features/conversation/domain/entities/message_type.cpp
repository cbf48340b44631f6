/*
 * Converts message types to and from their names through one shared table, so both directions
 * agree.
 */
#include "features/conversation/domain/entities/message_type.h"

#include <array>

namespace {

// A new type needs a row here and a larger array size; without the row it is written as "text" and
// its own name is not recognised.
constexpr std::array<std::pair<MessageType, const char*>, 5> kNames{{
    {MessageType::text, "text"},
    {MessageType::image, "image"},
    {MessageType::file, "file"},
    {MessageType::audio, "audio"},
    {MessageType::system, "system"},
}};

} // namespace

QString messageTypeName(MessageType type) {
    for (const auto& [value, name] : kNames) {
        if (value == type) {
            return QLatin1String(name);
        }
    }
    return QStringLiteral("text");
}

std::optional<MessageType> messageTypeFromName(const QString& name) {
    for (const auto& [value, text] : kNames) {
        // "IMAGE" and "Image" both give image; an empty or space-padded name matches no row.
        if (name.compare(QLatin1String(text), Qt::CaseInsensitive) == 0) {
            return value;
        }
    }
    return std::nullopt;
}
