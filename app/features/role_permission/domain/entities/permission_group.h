#pragma once

#include "utils/common/ordered_json_object.h"

#include <QJsonObject>
#include <QList>
#include <QString>

// The permission catalogue the role form shows: groups of named sub-groups of permissions.

// One permission with its default for each system role type.
struct PermissionItem {
    QString id;
    QString name;
    // What roles carry.
    QString slug;
    bool owner = false;
    bool bod = false;
    bool management = false;
    bool supervisor = false;
    bool staff = false;
    bool contractor = false;
    bool entry = false;

    // Throws JsonShapeError for a missing id, name or slug and for a flag that is not a bool.
    static PermissionItem fromJson(const QJsonObject& json);
    OrderedJsonObject toJson() const;
    // The default for a system role key; false for any other key.
    bool defaultFor(const QString& systemKey) const;

    // Equal by id, name and slug; the flags are not compared.
    bool operator==(const PermissionItem& other) const {
        return id == other.id && name == other.name && slug == other.slug;
    }
};

struct PermissionSubGroup {
    QString name;
    QList<PermissionItem> permissions;

    static PermissionSubGroup fromJson(const QJsonObject& json);
    OrderedJsonObject toJson() const;

    // Same name, same number of permissions, each of the other's found here.
    bool operator==(const PermissionSubGroup& other) const;
};

struct PermissionGroup {
    QString name;
    QList<PermissionSubGroup> subGroups;

    static PermissionGroup fromJson(const QJsonObject& json);
    OrderedJsonObject toJson() const;
    // The permissions of every sub-group, sub-group by sub-group.
    QList<PermissionItem> allPermissions() const;

    bool operator==(const PermissionGroup& other) const;
};
