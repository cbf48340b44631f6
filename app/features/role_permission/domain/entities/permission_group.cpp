/*
 * Parses the permission catalogue, a tree of groups, sub-groups and permission items, and writes
 * it back to JSON with the same keys. Parsing runs from the top down and is strict, so an error in
 * one item throws through its sub-group and group. Equality of groups and sub-groups compares
 * names and then members without regard to their order. Each item also carries one flag per system
 * role, which tells whether the permission is a default for that role.
 */
#include "features/role_permission/domain/entities/permission_group.h"

#include "core/types/json_fields.h"

#include <QJsonArray>

namespace {

// The objects of a required list; an element that is not an object fails the parse.
QList<QJsonObject> requiredCatalogueObjects(const QJsonObject& json, const char* key) {
    // An absent key gives an undefined value, which is not an array, so it throws like a value of
    // the wrong type. An empty list is accepted and gives no objects.
    const QJsonValue value = json.value(QLatin1String(key));
    if (!value.isArray()) {
        throw JsonShapeError(
            QStringLiteral("\"%1\" is not a list").arg(QLatin1String(key)).toStdString());
    }
    QList<QJsonObject> objects;
    for (const QJsonValue& element : value.toArray()) {
        if (!element.isObject()) {
            throw JsonShapeError(QStringLiteral("an element of \"%1\" is not an object")
                                     .arg(QLatin1String(key))
                                     .toStdString());
        }
        objects.append(element.toObject());
    }
    return objects;
}

// Order does not count: lists holding A, B and B, A are the same. Each lookup scans the list, so
// the cost grows with the product of the sizes; the size test avoids that work when the lengths
// differ.
template <class T> bool sameCatalogueMembers(const QList<T>& mine, const QList<T>& other) {
    if (mine.size() != other.size()) {
        return false;
    }
    for (const T& item : other) {
        if (!mine.contains(item)) {
            return false;
        }
    }
    return true;
}

template <class T> QList<OrderedJsonObject> catalogueJsonList(const QList<T>& items) {
    QList<OrderedJsonObject> list;
    list.reserve(items.size());
    for (const T& item : items) {
        list.append(item.toJson());
    }
    return list;
}

} // namespace

PermissionItem PermissionItem::fromJson(const QJsonObject& json) {
    // A role flag that is absent reads as false, so an item may list just the roles it is a
    // default for. A flag of another type still throws.
    const auto flag = [&json](const char* key) {
        return json_fields::strictBool(json, QString::fromLatin1(key)).value_or(false);
    };
    PermissionItem item;
    // Unlike the flags, the id, name and slug have no fallback.
    item.id = json_fields::requiredText(json, QLatin1String("id"));
    item.name = json_fields::requiredText(json, QLatin1String("name"));
    item.slug = json_fields::requiredText(json, QLatin1String("slug"));
    item.owner = flag("owner");
    item.bod = flag("bod");
    item.management = flag("management");
    item.supervisor = flag("supervisor");
    item.staff = flag("staff");
    item.contractor = flag("contractor");
    item.entry = flag("entry");
    return item;
}

// Writes all seven flags, including the false ones, so an item parsed without some of them comes
// out with them spelled out.
OrderedJsonObject PermissionItem::toJson() const {
    OrderedJsonObject json;
    json.insert(QStringLiteral("id"), id)
        .insert(QStringLiteral("name"), name)
        .insert(QStringLiteral("slug"), slug)
        .insert(QStringLiteral("owner"), owner)
        .insert(QStringLiteral("bod"), bod)
        .insert(QStringLiteral("management"), management)
        .insert(QStringLiteral("supervisor"), supervisor)
        .insert(QStringLiteral("staff"), staff)
        .insert(QStringLiteral("contractor"), contractor)
        .insert(QStringLiteral("entry"), entry);
    return json;
}

// The key is matched exactly, including case: "staff" returns the staff flag, while "Staff" or an
// unknown key falls through to false. A new system role needs a flag here as well as in fromJson
// and toJson.
bool PermissionItem::defaultFor(const QString& systemKey) const {
    const std::pair<const char*, bool> flags[] = {{"owner", owner},
                                                  {"bod", bod},
                                                  {"management", management},
                                                  {"supervisor", supervisor},
                                                  {"staff", staff},
                                                  {"contractor", contractor},
                                                  {"entry", entry}};
    for (const auto& [key, value] : flags) {
        if (systemKey == QLatin1String(key)) {
            return value;
        }
    }
    return false;
}

PermissionSubGroup PermissionSubGroup::fromJson(const QJsonObject& json) {
    PermissionSubGroup group;
    group.name = json_fields::requiredText(json, QLatin1String("name"));
    // An empty permissions list gives a valid sub-group without items, but a missing one throws.
    for (const QJsonObject& item : requiredCatalogueObjects(json, "permissions")) {
        group.permissions.append(PermissionItem::fromJson(item));
    }
    return group;
}

OrderedJsonObject PermissionSubGroup::toJson() const {
    OrderedJsonObject json;
    json.insert(QStringLiteral("name"), name)
        .insert(QStringLiteral("permissions"), catalogueJsonList(permissions));
    return json;
}

// Sub-groups whose permissions were only reordered stay equal; a changed name makes them differ.
bool PermissionSubGroup::operator==(const PermissionSubGroup& other) const {
    return name == other.name && sameCatalogueMembers(permissions, other.permissions);
}

PermissionGroup PermissionGroup::fromJson(const QJsonObject& json) {
    PermissionGroup group;
    group.name = json_fields::requiredText(json, QLatin1String("name"));
    for (const QJsonObject& sub : requiredCatalogueObjects(json, "sub_groups")) {
        group.subGroups.append(PermissionSubGroup::fromJson(sub));
    }
    return group;
}

OrderedJsonObject PermissionGroup::toJson() const {
    OrderedJsonObject json;
    json.insert(QStringLiteral("name"), name)
        .insert(QStringLiteral("sub_groups"), catalogueJsonList(subGroups));
    return json;
}

// Flattens the tree in sub-group order and keeps repeats: sub-groups of 2 and 3 items give 5
// entries, even if one permission is in both.
QList<PermissionItem> PermissionGroup::allPermissions() const {
    QList<PermissionItem> all;
    for (const PermissionSubGroup& sub : subGroups) {
        all.append(sub.permissions);
    }
    return all;
}

// Members are compared with the sub-group equality above, so order is ignored on both levels.
bool PermissionGroup::operator==(const PermissionGroup& other) const {
    return name == other.name && sameCatalogueMembers(subGroups, other.subGroups);
}
