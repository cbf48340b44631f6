/*
 * Reads a role's two texts strictly, so a mistyped key fails instead of turning blank.
 */
#include "features/member/domain/entities/chat_role.h"

#include "core/types/json_fields.h"

ChatRole chatRoleFromJson(const QJsonObject& json) {
    using json_fields::strictText;
    return ChatRole{strictText(json, QStringLiteral("value"), QString()),
                    strictText(json, QStringLiteral("label"), QString())};
}
