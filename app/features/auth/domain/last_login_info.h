#pragma once

#include <QJsonObject>
#include <QString>

// The object form of a user's `last_login`.
struct LastLoginInfo {
    QString loggedAt;
    QString device;
    QString deviceId;
    QString ipAddress;

    // Throws JsonShapeError when a field is not text.
    static LastLoginInfo fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
};
