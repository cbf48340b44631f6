#pragma once

#include "features/auth/domain/device_location.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

// One signed-in device of the user.
struct ActiveDevice {
    QString id;
    QString platform;
    QString device;
    QString deviceId;
    QString ipAddress;
    std::optional<DeviceLocation> location;
    std::optional<QString> browser;
    std::optional<QString> os;
    bool isCurrent = false;
    std::optional<QDateTime> lastUsedAt;
    std::optional<QDateTime> loggedInAt;
    std::optional<QDateTime> createdAt;

    // Throws JsonShapeError when a text or bool field has another JSON type.
    static ActiveDevice fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
};
