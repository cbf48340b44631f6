#pragma once

#include "utils/common/ordered_json_object.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

// A role with its permission slugs: the current user's role, or one role opened for editing.
struct RoleDetail {
    QString id;
    QString name;
    QString slug;
    // Permission slugs in the server's order.
    QStringList permissions;
    // A system role key.
    std::optional<QString> systemType;

    // Absent or null keys give "" or an empty list; a present value of another type (a
    // permission that is not text included) throws JsonShapeError.
    static RoleDetail fromJson(const QJsonObject& json);
    // Keys in the order id, name, slug, permissions, system_type.
    OrderedJsonObject toJson() const;
    QString toString() const;

    // The permission lists are compared as sets of the same length: order does not matter.
    bool operator==(const RoleDetail& other) const;
};

namespace role_records {
// Whether two permission lists have the same length and every slug of `other` is in `mine`.
bool samePermissions(const QStringList& mine, const QStringList& other);
// A list of texts under `key`: absent or null gives an empty list; anything else that is not
// a list of texts throws JsonShapeError.
QStringList textList(const QJsonObject& json, const QString& key);
QString listText(const QStringList& values);
} // namespace role_records
