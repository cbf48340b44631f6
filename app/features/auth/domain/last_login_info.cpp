/*
 * Maps the nested login record to and from JSON under the same four keys, so the output of toJson
 * can be read back. Each read passes an empty string as its fallback, which lets the fields be
 * plain strings.
 */
#include "features/auth/domain/last_login_info.h"

#include "core/types/json_fields.h"

LastLoginInfo LastLoginInfo::fromJson(const QJsonObject& json) {
    LastLoginInfo info;
    info.loggedAt = json_fields::strictText(json, QStringLiteral("logged_at"), QString());
    info.device = json_fields::strictText(json, QStringLiteral("device"), QString());
    info.deviceId = json_fields::strictText(json, QStringLiteral("device_id"), QString());
    info.ipAddress = json_fields::strictText(json, QStringLiteral("ip_address"), QString());
    return info;
}

QJsonObject LastLoginInfo::toJson() const {
    return {
        {QStringLiteral("logged_at"), loggedAt},
        {QStringLiteral("device"), device},
        {QStringLiteral("device_id"), deviceId},
        {QStringLiteral("ip_address"), ipAddress},
    };
}
