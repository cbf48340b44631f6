/*
 * Builds a RoleOption from JSON and prints it, with "null" standing for a missing system type.
 */
#include "features/role_permission/domain/entities/role_option.h"

#include "core/types/json_fields.h"

RoleOption RoleOption::fromJson(const QJsonObject& json) {
    // Filled by position, so the order must match the fields of RoleOption.
    return {json_fields::strictText(json, QStringLiteral("id"), QString()),
            json_fields::strictText(json, QStringLiteral("name"), QString()),
            json_fields::strictText(json, QStringLiteral("system_type"))};
}

QString RoleOption::toString() const {
    return QStringLiteral("RoleOption(id: %1, name: %2, systemType: %3)")
        .arg(id, name, systemType.value_or(QStringLiteral("null")));
}
