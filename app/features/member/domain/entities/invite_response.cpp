/*
 * Reads the two invitation replies through the strict JSON readers, so a value of the wrong type
 * throws before any result is built.
 */
#include "features/member/domain/entities/invite_response.h"

#include "core/types/json_fields.h"

InviteResponse InviteResponse::fromJson(const QJsonObject& json) {
    // Not held, but it must have its type.
    json_fields::strictBool(json, QStringLiteral("success"));
    return InviteResponse{json_fields::strictText(json, QStringLiteral("message"))};
}

CheckInviteResponse CheckInviteResponse::fromJson(const QJsonObject& json) {
    // A missing or null flag counts as no existing invitation.
    return CheckInviteResponse{
        json_fields::strictBool(json, QStringLiteral("exists")).value_or(false)};
}
