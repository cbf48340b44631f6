#pragma once

#include <QString>

#include <optional>

// A company bot as one conversation sees it.
struct ConversationBot {
    QString id;
    QString name;
    QString status;
    std::optional<QString> profile;
    bool isAttached = false;
    bool canAttach = false;

    bool operator==(const ConversationBot&) const = default;
};
