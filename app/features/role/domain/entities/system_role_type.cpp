#include "features/role/domain/entities/system_role_type.h"

#include "features/company/domain/json_fields.h"

SystemRoleType SystemRoleType::fromJson(const QJsonObject& json) {
    return {json_fields::strictText(json, QStringLiteral("name"), QString()),
            json_fields::strictText(json, QStringLiteral("key"), QString())};
}
