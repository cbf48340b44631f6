#pragma once

#include <QString>

#include <optional>

// A member's id, name and photo: what lookups by id give wherever only a name and a
// picture are shown (the roster's lookups and a conversation's member directory).
struct MemberIdentity {
    QString userId;
    QString name; // may be empty
    // The address of the photo.
    std::optional<QString> profile;

    bool operator==(const MemberIdentity&) const = default;
};
