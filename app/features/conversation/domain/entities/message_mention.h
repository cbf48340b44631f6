#pragma once

#include <QString>

#include <optional>

// A mentioned member as the server lists them.
struct MessageMention {
    QString userId;
    QString name;
    std::optional<QString> profile;

    bool operator==(const MessageMention&) const = default;
};
