#pragma once

#include "features/ai_api/domain/entities/ai_behavior.h"
#include "features/member/domain/entities/last_login.h"
#include "features/member/domain/entities/member_role.h"

#include <QJsonObject>
#include <QString>

#include <optional>

// A member of the current company as the roster, the member lists and the bot rows give it.
struct CompanyMember {
    QString id;
    QString name;
    std::optional<QString> email;
    std::optional<QString> phone;
    // The member's position; only an object counts.
    std::optional<MemberRole> role;
    bool active = false;
    // A MemberStatus wire value.
    std::optional<QString> status;
    // As the server wrote it.
    std::optional<QString> createdAt;
    // The address of the member's photo.
    std::optional<QString> profile;
    std::optional<LastLogin> lastLogin;
    std::optional<AiBehavior> gem;
    bool isBot = false;

    // A missing or null key takes its default; a present value of another JSON type throws
    // JsonShapeError, which fails the whole parse. "role", "last_login" and "gem" are taken
    // only when they hold objects.
    static CompanyMember fromJson(const QJsonObject& json);

    // The avatar letters: the first letters of the first two words, upper-cased, else the
    // first letter of the name, "?" for a blank name.
    QString initials() const;

    bool operator==(const CompanyMember&) const = default;
};
