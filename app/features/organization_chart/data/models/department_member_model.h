#pragma once

#include "features/organization_chart/domain/entities/department.h"

#include <QJsonObject>
#include <QString>

#include <optional>

// A member inside a department reply.
struct DepartmentMemberModel {
    QString id;
    QString name;
    QString initials;
    std::optional<QString> profile;

    // Keys are optional; a present value that is not text throws JsonShapeError.
    static DepartmentMemberModel fromJson(const QJsonObject& json);
    // An empty profile link becomes none.
    DepartmentMember toEntity() const;
};
