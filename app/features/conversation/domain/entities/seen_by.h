#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// A member who has (or has not) read a message.
struct SeenBy {
    QString userId;
    QString name;
    std::optional<QString> profile;
    std::optional<QDateTime> seenTime; // readers only

    bool operator==(const SeenBy&) const = default;
};
