#pragma once

#include <QJsonObject>
#include <QString>

// One system role type of the company (owner, admin, …) as the server lists it.
struct SystemRoleType {
    QString name;
    // The wire key, lower case.
    QString key;

    // Absent or null gives the empty text; a value that is not text throws JsonShapeError.
    static SystemRoleType fromJson(const QJsonObject& json);

    // Two types are the same type when their keys are equal; the name is not compared.
    bool operator==(const SystemRoleType& other) const { return key == other.key; }
};
