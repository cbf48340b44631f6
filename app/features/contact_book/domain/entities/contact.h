#pragma once

#include <QString>

// An entry of the contact book. Entries of the company member book carry the member's user
// id as `id`.
struct Contact {
    QString id;
    QString name;
    QString accountName;
    QString username;
    // Empty when none.
    QString email;
    // Normalised; empty when none.
    QString phone;
    QString role;
    // The personal chat's conversation slug; empty while the member has none.
    QString slug;
    // The linked account's profile picture; empty when none.
    QString avatarUrl;
    bool isExternal = false;

    // The first non-blank of name, account name, username and e-mail.
    QString displayName() const;
    // The first non-blank of role, phone and an e-mail that differs from the display name.
    QString displaySubtitle() const;

    bool operator==(const Contact&) const = default;
};
