#pragma once

#include "utils/common/ordered_json_object.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

// The body of a new role: company_id, name, system_type (only when given), permissions.
struct RoleStoreRequest {
    QString companyId;
    QString name;
    std::optional<QString> systemType;
    QStringList permissions;

    OrderedJsonObject toJson() const;
};

// The body of a role change: name, company_id, permissions, system_type (only when given).
struct RoleUpdateRequest {
    QString name;
    QString companyId;
    QStringList permissions;
    std::optional<QString> systemType;

    OrderedJsonObject toJson() const;
};

// The reply of a role write; `success` and `data` are checked for their type, not kept.
struct RolePermissionResponse {
    QString message;

    // Throws JsonShapeError when `success` is not a bool or `data` not an object.
    static RolePermissionResponse fromJson(const QJsonObject& json);
    bool operator==(const RolePermissionResponse& other) const = default;
};
