#pragma once

#include <QString>

#include <optional>

// A conversation a bot is attached to, or could be attached to; `slug` is its identity.
struct BotConversation {
    QString id;
    QString slug;
    QString name;
    std::optional<QString> image;
    std::optional<qint64> memberCount;

    bool operator==(const BotConversation&) const = default;
};
