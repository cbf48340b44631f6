/*
 * Reads the member counts with the strict integer reader, letting absent counts fall to 0 while a
 * badly typed one, held or not, fails the whole summary.
 */
#include "features/member/domain/entities/member_summary.h"

#include "core/types/json_fields.h"

MemberSummary MemberSummary::fromJson(const QJsonObject& json) {
    using json_fields::strictInt;
    MemberSummary summary;
    summary.total = strictInt(json, QStringLiteral("total")).value_or(0);
    summary.active = strictInt(json, QStringLiteral("active")).value_or(0);
    summary.banned = strictInt(json, QStringLiteral("banned")).value_or(0);
    // Not held, but it must have its type.
    strictInt(json, QStringLiteral("pending"));
    return summary;
}
