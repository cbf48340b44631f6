#pragma once

#include "features/attachment/domain/entities/attachment.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// How far a contact's link to an app account and its chat has come.
enum class ContactStatus { noAccount, accountNoChat, accountChatted, invitationPending };

namespace contact_status {
// The wire text; a missing, empty or unknown one reads as noAccount.
ContactStatus fromWire(const QString& text);
QString wireValue(ContactStatus status);
// The member's name, as log lines print it ("accountChatted").
QString logName(ContactStatus status);
} // namespace contact_status

// The app account linked to a contact (or the user who created one).
struct ContactAccount {
    QString id;
    QString name;
    // Path or address of the profile photo; an empty one is stored as absent.
    std::optional<QString> profile;

    bool operator==(const ContactAccount&) const = default;
};

// One person of the contact book: a client contact, or a company member (whose `id` is the
// member's user id).
struct Contact {
    QString id;
    QString name;
    // The social id; empty when none.
    QString username;
    // Normalised (ContactPhoneNormalizer) for client contacts; a member's as received.
    QString phone;
    QStringList secondaryPhones;
    // As received; empty when none.
    QString email;
    std::optional<QString> companyName;
    // The township as the server names it (normally its name); empty when none.
    QString postcode;
    QString address;
    // A member's role name; empty for client contacts.
    QString role;
    // A member's system role key; absent for client contacts.
    std::optional<QString> systemType;
    ContactStatus status = ContactStatus::noAccount;
    std::optional<ContactAccount> account;
    // The chat with the person; absent while none exists.
    std::optional<QString> conversationSlug;
    bool isExternal = false;
    bool isInternalUser = false;
    bool sharedWithCompany = false;
    // Who created the client contact.
    std::optional<ContactAccount> owner;
    bool canManage = false;
    bool isArchived = false;
    std::optional<QDateTime> archivedAt;
    std::optional<QDateTime> createdAt;
    std::optional<QDateTime> updatedAt;
    std::optional<Attachment> businessCard;

    // A copy with only these replaced.
    Contact copyWith(std::optional<bool> isExternal,
                     std::optional<ContactStatus> status = std::nullopt) const;

    // The first of name, the account's name, username and e-mail that is not blank, trimmed.
    QString displayName() const;
    // The first letters of the display name's first two words, upper-cased.
    QString initials() const;
    // The first of role, phone and e-mail that is not blank and differs from the display name.
    QString displaySubtitle() const;

    bool operator==(const Contact&) const = default;
};
