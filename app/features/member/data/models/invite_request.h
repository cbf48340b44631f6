#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

// The body of an invitation into the company or a conversation.
struct InviteRequest {
    QStringList emails;
    // The conversation's slug, or the company's id for a company invitation.
    QString slug;
    std::optional<QString> roleId;
    std::optional<QString> chatRole;
    QStringList userIds;

    // "role_id" and "user_ids" always; "chat_role", lower-cased, only when given.
    QJsonObject toJson() const;
};

// The body of the invitation pre-check.
struct CheckInviteRequest {
    QString email;
    QString slug;

    QJsonObject toJson() const;
};
