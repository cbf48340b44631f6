#include "features/member/domain/entities/company_member.h"

#include "features/company/domain/json_fields.h"

CompanyMember CompanyMember::fromJson(const QJsonObject& json) {
    CompanyMember member;
    member.id = json_fields::strictText(json, QStringLiteral("id"), QString());
    member.name = json_fields::strictText(json, QStringLiteral("name"), QString());
    member.profile = json_fields::strictText(json, QStringLiteral("profile"), QString());
    return member;
}
