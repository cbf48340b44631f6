/*
 * Converts a role between JSON, text and its in-memory form, and compares two roles. The helpers
 * in role_records carry the list work: textList reads the permissions for fromJson,
 * samePermissions compares them for operator==, and listText prints them for toString.
 * RoleListItem uses the same helpers, so a change to one of them affects both types.
 */
#include "features/role_permission/domain/entities/role_detail.h"

#include "core/types/json_fields.h"

#include <QJsonArray>

namespace role_records {

bool samePermissions(const QStringList& mine, const QStringList& other) {
    // Without the size check a shorter `other` would pass: with mine [a, b] and other [a], the
    // loop below finds every slug.
    if (mine.size() != other.size()) {
        return false;
    }
    for (const QString& slug : other) {
        if (!mine.contains(slug)) {
            return false;
        }
    }
    return true;
}

QStringList textList(const QJsonObject& json, const QString& key) {
    const QJsonValue value = json.value(key);
    if (json_fields::isMissing(value)) {
        return {};
    }
    if (!value.isArray()) {
        throw JsonShapeError(QStringLiteral("\"%1\" is not a list").arg(key).toStdString());
    }
    QStringList texts;
    for (const QJsonValue& element : value.toArray()) {
        // One element that is not text fails the whole list; it is not skipped, so a role is not
        // loaded with part of its permissions.
        if (!element.isString()) {
            throw JsonShapeError(
                QStringLiteral("an element of \"%1\" is not a text").arg(key).toStdString());
        }
        texts.append(element.toString());
    }
    return texts;
}

QString listText(const QStringList& values) {
    return QLatin1Char('[') + values.join(QStringLiteral(", ")) + QLatin1Char(']');
}

} // namespace role_records

RoleDetail RoleDetail::fromJson(const QJsonObject& json) {
    // The values fill the fields by position, so they must follow the order of declaration in
    // RoleDetail. Swapping two text fields there would still compile.
    return {json_fields::strictText(json, QStringLiteral("id"), QString()),
            json_fields::strictText(json, QStringLiteral("name"), QString()),
            json_fields::strictText(json, QStringLiteral("slug"), QString()),
            role_records::textList(json, QStringLiteral("permissions")),
            json_fields::strictText(json, QStringLiteral("system_type"))};
}

OrderedJsonObject RoleDetail::toJson() const {
    OrderedJsonObject json;
    json.insert(QStringLiteral("id"), id)
        .insert(QStringLiteral("name"), name)
        .insert(QStringLiteral("slug"), slug)
        .insert(QStringLiteral("permissions"), QJsonArray::fromStringList(permissions))
        .insert(QStringLiteral("system_type"), json_fields::orNull(systemType));
    return json;
}

QString RoleDetail::toString() const {
    // The values go in through one arg() call, so a "%2" inside a role name is printed as it is
    // and not replaced.
    return QStringLiteral("RoleDetail(id: %1, name: %2, slug: %3, permissions: %4, systemType: %5)")
        .arg(id, name, slug, role_records::listText(permissions),
             systemType.value_or(QStringLiteral("null")));
}

bool RoleDetail::operator==(const RoleDetail& other) const {
    return id == other.id && name == other.name && slug == other.slug &&
           role_records::samePermissions(permissions, other.permissions) &&
           systemType == other.systemType;
}
