#pragma once

#include <QString>

#include <optional>

// A person who can be mentioned in a conversation.
struct MentionableUser {
    QString id;
    QString name;
    QString email;
    std::optional<QString> profile;

    bool operator==(const MentionableUser&) const = default;
};
