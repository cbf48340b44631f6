#pragma once

#include "utils/common/ordered_json_object.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

// A row of the role administration list.
struct RoleListItem {
    QString id;
    QString name;
    QString slug;
    QString companyId;
    QStringList permissions;
    std::optional<QString> systemType;
    QDateTime createdAt;
    QDateTime updatedAt;
    std::optional<QDateTime> deletedAt;

    // Throws JsonShapeError for a missing, null or non-text required key and for a date that
    // does not parse.
    static RoleListItem fromJson(const QJsonObject& json);
    // Keys in the order id, name, slug, company_id, permissions, system_type, created_at,
    // updated_at, deleted_at.
    OrderedJsonObject toJson() const;
    QString toString() const;

    // The dates are not compared; the permissions as sets of the same length.
    bool operator==(const RoleListItem& other) const;
};
