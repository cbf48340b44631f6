#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

// A company role ("position") as pickers offer it.
struct RoleOption {
    QString id;
    QString name;
    std::optional<QString> systemType;

    // Absent keys give "" (none for the type); a present value that is not text throws
    // JsonShapeError.
    static RoleOption fromJson(const QJsonObject& json);
    QString toString() const;

    bool operator==(const RoleOption& other) const = default;
};
