#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

// Where a member last signed in from.
struct LastLogin {
    std::optional<QString> device;
    std::optional<QString> ipAddress;

    // Each value in its text form, whatever its JSON type; none when missing or null.
    static LastLogin fromJson(const QJsonObject& json);

    bool operator==(const LastLogin&) const = default;
};
