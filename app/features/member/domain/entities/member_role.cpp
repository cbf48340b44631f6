/*
 * Parses a position object with the strict text reader, using empty text as the default for all
 * three fields.
 */
#include "features/member/domain/entities/member_role.h"

#include "core/types/json_fields.h"

MemberRole MemberRole::fromJson(const QJsonObject& json) {
    using json_fields::strictText;
    return MemberRole{strictText(json, QStringLiteral("id"), QString()),
                      strictText(json, QStringLiteral("name"), QString()),
                      strictText(json, QStringLiteral("slug"), QString())};
}
