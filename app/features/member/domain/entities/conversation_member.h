#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

// A member of one conversation as its member list gives it.
struct ConversationMember {
    // The member's user id: compared with the signed-in user and passed to company actions.
    QString id;
    // The membership itself: the path segment of ban, restore and role changes.
    QString participantId;
    // A ConversationRole key as the server writes it (any case).
    QString conversationRole;
    // A SystemRoleType key, or "external_user" for a member of an outside company.
    QString systemRole;
    QString name;
    QString email;
    bool isExternal = false;
    // The address of the member's photo.
    std::optional<QString> profile;

    // Missing or null keys take their defaults; a string key holding anything but a string,
    // or "is_external" anything but a bool, throws JsonShapeError (the whole list fails).
    static ConversationMember fromJson(const QJsonObject& json);

    // The first letters of the first two words of the name, else its first letter, "?"
    // for a blank name; upper-cased.
    QString initials() const;

    bool operator==(const ConversationMember&) const = default;
};

// A pending invitation of an outside user into a conversation.
struct ExternalInvitation {
    QString id;
    QString email;
    // The invitee's name ("user" → "name").
    QString name;
    std::optional<QString> profile;
    QString invitedById;

    // Same shape rules as ConversationMember::fromJson; "user" and "invited_by" must be
    // objects or null.
    static ExternalInvitation fromJson(const QJsonObject& json);

    // From the name, else the e-mail address: split at single blanks, the first letters of
    // the first two parts, else the first character; "?" when both are empty.
    QString initials() const;

    bool operator==(const ExternalInvitation&) const = default;
};
