#pragma once

#include <QString>

#include <optional>

// One emoji reaction on a message.
struct MessageReaction {
    std::optional<QString> id; // needed to remove it
    QString type;              // the reaction key, e.g. an emoji
    QString userId;
    std::optional<QString> name;
    std::optional<QString> profile; // filled in later from the member directory

    bool operator==(const MessageReaction&) const = default;
};
