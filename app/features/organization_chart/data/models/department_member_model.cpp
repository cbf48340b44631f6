/*
 * Reads one member object from JSON into a model and converts that into the domain entity.
 */
#include "features/organization_chart/data/models/department_member_model.h"

#include "core/types/json_fields.h"

DepartmentMemberModel DepartmentMemberModel::fromJson(const QJsonObject& json) {
    using json_fields::strictText;
    // The first three fall back to empty text when the key is missing; the profile has no fallback
    // and stays an optional.
    return DepartmentMemberModel{strictText(json, QStringLiteral("id"), QString()),
                                 strictText(json, QStringLiteral("name"), QString()),
                                 strictText(json, QStringLiteral("initials"), QString()),
                                 strictText(json, QStringLiteral("profile"))};
}

DepartmentMember DepartmentMemberModel::toEntity() const {
    DepartmentMember member{id, name, initials, std::nullopt};
    if (profile && !profile->isEmpty()) {
        member.profile = *profile;
    }
    return member;
}
