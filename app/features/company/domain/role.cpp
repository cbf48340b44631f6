#include "features/company/domain/role.h"

#include "core/types/json_fields.h"

#include <QJsonArray>

Role Role::fromJson(const QJsonObject& json) {
    Role role;
    role.id = json_fields::looseText(json, QStringLiteral("id"));
    role.name = json_fields::looseText(json, QStringLiteral("name"));
    role.slug = json_fields::looseText(json, QStringLiteral("slug"));
    role.systemType = json_fields::looseText(json, QStringLiteral("system_type"));
    const QJsonValue permissions = json.value(QStringLiteral("permissions"));
    if (!json_fields::isMissing(permissions)) {
        if (!permissions.isArray()) {
            throw JsonShapeError("\"permissions\" is not a list");
        }
        QStringList slugs;
        for (const QJsonValue& item : permissions.toArray()) {
            if (!item.isString()) {
                throw JsonShapeError("\"permissions\" holds an item that is not a text");
            }
            slugs.append(item.toString());
        }
        role.permissions = slugs;
    }
    return role;
}

QJsonObject Role::toJson() const {
    return {
        {QStringLiteral("id"), json_fields::orNull(id)},
        {QStringLiteral("name"), json_fields::orNull(name)},
        {QStringLiteral("slug"), json_fields::orNull(slug)},
        {QStringLiteral("system_type"), json_fields::orNull(systemType)},
        {QStringLiteral("permissions"), permissions
                                            ? QJsonValue(QJsonArray::fromStringList(*permissions))
                                            : QJsonValue(QJsonValue::Null)},
    };
}

bool Role::isOwner() const {
    const QString owner = QStringLiteral("owner");
    return systemType == owner || slug == owner;
}

bool Role::sameContent(const Role& other) const {
    return id == other.id && name == other.name && slug == other.slug &&
           systemType == other.systemType && permissions == other.permissions;
}
