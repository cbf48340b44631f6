#pragma once

#include "features/organization_chart/data/models/department_member_model.h"
#include "features/organization_chart/domain/entities/department.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QStringList>

#include <optional>

// A department as the server writes it.
struct DepartmentModel {
    QString id;
    QString name;
    QString status;
    QStringList parentIds;
    QList<DepartmentMemberModel> members;
    QStringList memberIds;
    int memberCount = 0;
    bool membersShareReports = false;
    std::optional<QString> color;

    // Every key is optional. "id", "name", "status" and "color" that are not text and a
    // "member_count" that is not a number throw JsonShapeError; list keys of another type
    // read as absent and their non-object members are skipped.
    static DepartmentModel fromJson(const QJsonObject& json);
    // `position`: where the department stood in its reply (0 for a single reading).
    Department toEntity(qint64 position) const;

    // A bool is itself, a number is true unless zero, a text is true when it reads "true" or
    // "1" in any letter case; anything else is false.
    static bool readBool(const QJsonValue& value);
};
