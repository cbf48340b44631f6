#pragma once

#include "features/conversation/domain/entities/mentionable_user.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

// A mentionable user as the server sends it, with the object it was read from.
struct MentionableUserModel {
    QString id;
    QString name;
    QString email;
    std::optional<QString> profile;
    QString token;
    std::optional<QDateTime> updatedAt;
    bool isRemoved = false;
    // The server's object, kept whole; not part of equality.
    QJsonObject raw;

    // Absent or null keys give their defaults; an "updated_at" that does not parse
    // gives none. Throws JsonShapeError on a key of another kind.
    static MentionableUserModel fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
    MentionableUser toEntity() const;

    bool operator==(const MentionableUserModel& other) const {
        return id == other.id && name == other.name && email == other.email &&
               profile == other.profile && token == other.token && updatedAt == other.updatedAt &&
               isRemoved == other.isRemoved;
    }
};
