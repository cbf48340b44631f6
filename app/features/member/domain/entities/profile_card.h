#pragma once

#include "core/socket/families/active_now_status.h"
#include "features/member/domain/entities/profile_card_department.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

// A person as another member sees them from a conversation.
struct ProfileCard {
    QString id;
    QString name;
    std::optional<QString> profile;
    std::optional<QString> profileOriginal;
    // The person's position in the company.
    std::optional<QString> applicationRole;
    // The company role key (owner, staff, ...).
    std::optional<QString> systemRole;
    // The role in the conversation (owner, admin, ...).
    std::optional<QString> chatRole;
    std::optional<QString> email;
    std::optional<ProfileCardDepartment> department;
    PresenceStatus presenceStatus = PresenceStatus::offline;
    std::optional<QDateTime> lastActiveAt;

    // Missing or null keys take their defaults; a present value of the wrong JSON type
    // throws JsonShapeError. An unreadable "last_active_at" text gives no time.
    static ProfileCard fromJson(const QJsonObject& json);

    // Available and last active less than five minutes before `now` (never in the future).
    bool isActiveNow(const QDateTime& now) const;
    // "Manager (Sales)", the role or the department alone, or none when neither is given.
    std::optional<QString> positionLabel() const;

    bool operator==(const ProfileCard&) const = default;
};
