#pragma once

#include "features/contact_book/domain/entities/contact.h"

#include <QJsonObject>
#include <QString>

// The readers of the contact book's rows. A key read as text or a flag that holds another
// kind of value throws JsonShapeError (the caller fails the whole reply); the keys whose
// shape is tested first (`user`, `owner`, `role`, `conversation`, `township`, `channels`,
// `secondary_phones`, `business_card`) read a value of another kind as empty or absent.

// A linked account, or the user who created a contact.
struct ContactUserModel {
    static ContactAccount fromJson(const QJsonObject& json);
};

// A client contact: phones normalised, those that normalise to nothing dropped (secondary)
// or left empty (primary); `can_manage` missing allows managing.
struct ContactModel {
    static Contact fromJson(const QJsonObject& json);
};

// The member book's `conversation` of a member.
struct CompanyMemberConversationModel {
    QString slug;
    bool isExternalEnabled = false;

    static CompanyMemberConversationModel fromJson(const QJsonObject& json);
};

// A member of the member book; the phone is kept exactly as received.
struct CompanyMemberContactModel {
    static Contact fromJson(const QJsonObject& json);
};
