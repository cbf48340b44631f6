#pragma once

#include <QString>

#include <optional>

// A conversation a message can be forwarded to.
struct ForwardTarget {
    QString slug;
    QString name;
    std::optional<QString> profile;

    // First character of the name in upper case; "?" when the name is empty.
    QString avatarLetter() const;

    bool operator==(const ForwardTarget&) const = default;
};
