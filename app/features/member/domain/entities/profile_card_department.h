#pragma once

#include <QJsonValue>
#include <QString>

#include <optional>

// The department a profile card names.
struct ProfileCardDepartment {
    QString id;
    // Trimmed; never empty.
    QString name;

    // Only an object whose trimmed "name" is not empty gives a department. Its "id",
    // "name" or "color" holding anything but text throws JsonShapeError.
    static std::optional<ProfileCardDepartment> fromJsonOrNull(const QJsonValue& json);

    bool operator==(const ProfileCardDepartment&) const = default;
};
