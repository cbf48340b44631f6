#pragma once

#include "features/auth/domain/active_device.h"
#include "features/auth/domain/last_login_info.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

// The signed-in user, as the server sends it and as the session stores it (encrypted).
struct User {
    QString id;
    QString name;
    std::optional<QString> phone;
    QString email;
    std::optional<QString> profilePhoto;
    bool active = true;
    QString role;
    QString memberSince;
    QString lastLogin;
    std::shared_ptr<const LastLoginInfo> lastLoginInfo;
    QList<std::shared_ptr<const ActiveDevice>> activeDevices;
    std::optional<bool> isTolvikConnected;

    // Throws JsonShapeError when a text, bool or object field has another JSON type.
    static User fromJson(const QJsonObject& json);
    QJsonObject toJson() const;

    User copyWith(const QString& newId) const;

    // The nested records compare by identity: a user read back from JSON holds new ones.
    bool operator==(const User& other) const;
};

size_t qHash(const User& user, size_t seed = 0);
