#pragma once

#include <QJsonObject>
#include <QString>

// A member's position in the company.
struct MemberRole {
    QString id;
    QString name;
    QString slug;

    // Missing or null keys give the empty text; another JSON type throws JsonShapeError.
    static MemberRole fromJson(const QJsonObject& json);

    bool operator==(const MemberRole&) const = default;
};
