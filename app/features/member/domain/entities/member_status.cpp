/*
 * Converts member statuses to and from their wire text. The switch in memberStatusWireValue is the
 * single source of the spellings; parsing and log text both go through it.
 */
#include "features/member/domain/entities/member_status.h"

QString memberStatusWireValue(MemberStatus status) {
    switch (status) {
    case MemberStatus::banned:
        return QStringLiteral("banned");
    case MemberStatus::pending:
        return QStringLiteral("pending");
    case MemberStatus::active:
        break;
    }
    return QStringLiteral("active");
}

std::optional<MemberStatus> memberStatusFromWire(const QString& wire) {
    // A new status must be added to this list too, or its wire text reads as none. The match is
    // case-sensitive: "Active" gives none.
    for (const MemberStatus status :
         {MemberStatus::active, MemberStatus::banned, MemberStatus::pending}) {
        if (memberStatusWireValue(status) == wire) {
            return status;
        }
    }
    return std::nullopt;
}

QString memberStatusText(MemberStatus status) {
    return QStringLiteral("MemberStatus.") + memberStatusWireValue(status);
}
