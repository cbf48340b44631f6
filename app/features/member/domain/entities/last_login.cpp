/*
 * Builds the sign-in record with the loose text reader, so odd value types do not fail the parse.
 */
#include "features/member/domain/entities/last_login.h"

#include "core/types/json_fields.h"

LastLogin LastLogin::fromJson(const QJsonObject& json) {
    return LastLogin{json_fields::looseText(json, QStringLiteral("device")),
                     json_fields::looseText(json, QStringLiteral("ip_address"))};
}
