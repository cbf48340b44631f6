/*
 * Builds the JSON bodies for creating and changing a role and reads the reply to either.
 */
#include "features/role_permission/data/models/role_permission_requests.h"

#include "core/types/json_fields.h"

#include <QJsonArray>

OrderedJsonObject RoleStoreRequest::toJson() const {
    OrderedJsonObject json;
    json.insert(QStringLiteral("company_id"), companyId).insert(QStringLiteral("name"), name);
    if (systemType) {
        json.insert(QStringLiteral("system_type"), *systemType);
    }
    // An empty permission list is still sent, as [], whereas an absent system_type leaves no key
    // at all.
    json.insert(QStringLiteral("permissions"), QJsonArray::fromStringList(permissions));
    return json;
}

OrderedJsonObject RoleUpdateRequest::toJson() const {
    OrderedJsonObject json;
    json.insert(QStringLiteral("name"), name)
        .insert(QStringLiteral("company_id"), companyId)
        .insert(QStringLiteral("permissions"), QJsonArray::fromStringList(permissions));
    if (systemType) {
        json.insert(QStringLiteral("system_type"), *systemType);
    }
    return json;
}

RolePermissionResponse RolePermissionResponse::fromJson(const QJsonObject& json) {
    // Both results are dropped: these two calls are made only because they throw on a value of the
    // wrong type.
    json_fields::strictBool(json, QStringLiteral("success"));
    json_fields::strictObject(json, QStringLiteral("data"));
    const QJsonValue message = json.value(QStringLiteral("message"));
    // A message that is absent, null or not text gives an empty string instead of an error.
    return {message.isString() ? message.toString() : QString()};
}
