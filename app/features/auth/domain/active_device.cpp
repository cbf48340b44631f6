/*
 * Converts a signed-in device between the server's JSON and ActiveDevice. Reading is strict for
 * the identifying texts and the current flag, and lenient for browser, system and times; the
 * nested location is left to DeviceLocation. Writing puts out each key even when its value is
 * absent.
 */
#include "features/auth/domain/active_device.h"

#include "core/types/json_fields.h"

namespace {

// Writes an absent text as false, the same marker the server uses, so an unknown browser goes out
// as false and not as null.
QJsonValue textOrFalse(const std::optional<QString>& value) {
    return value ? QJsonValue(*value) : QJsonValue(false);
}

// Absent times are written as null, unlike the absent texts above.
QJsonValue dateOrNull(const std::optional<QDateTime>& value) {
    return value ? QJsonValue(json_fields::formatIsoDateTime(*value))
                 : QJsonValue(QJsonValue::Null);
}

} // namespace

ActiveDevice ActiveDevice::fromJson(const QJsonObject& json) {
    ActiveDevice device;
    device.id = json_fields::strictText(json, QStringLiteral("id"), {});
    device.platform = json_fields::strictText(json, QStringLiteral("platform"), {});
    device.device = json_fields::strictText(json, QStringLiteral("device"), {});
    device.deviceId = json_fields::strictText(json, QStringLiteral("device_id"), {});
    device.ipAddress = json_fields::strictText(json, QStringLiteral("ip_address"), {});
    const QJsonValue location = json.value(QStringLiteral("location"));
    // A missing, null or non-object location leaves the field empty. Inside an object the strict
    // rules apply again, so a city of the wrong type makes the whole device fail to parse.
    if (location.isObject()) {
        device.location = DeviceLocation::fromJson(location.toObject());
    }
    // The server sends false for an unknown browser or system.
    device.browser = json_fields::lenientText(json, QStringLiteral("browser"));
    device.os = json_fields::lenientText(json, QStringLiteral("os"));
    // A missing flag counts as not current, while a value of another type throws.
    device.isCurrent = json_fields::strictBool(json, QStringLiteral("is_current")).value_or(false);
    device.lastUsedAt = json_fields::lenientTime(json.value(QStringLiteral("last_used_at")));
    device.loggedInAt = json_fields::lenientTime(json.value(QStringLiteral("logged_in_at")));
    device.createdAt = json_fields::lenientTime(json.value(QStringLiteral("created_at")));
    return device;
}

QJsonObject ActiveDevice::toJson() const {
    return {
        {QStringLiteral("id"), id},
        {QStringLiteral("platform"), platform},
        {QStringLiteral("device"), device},
        {QStringLiteral("device_id"), deviceId},
        {QStringLiteral("ip_address"), ipAddress},
        {QStringLiteral("location"),
         location ? QJsonValue(location->toJson()) : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("browser"), textOrFalse(browser)},
        {QStringLiteral("os"), textOrFalse(os)},
        {QStringLiteral("is_current"), isCurrent},
        {QStringLiteral("last_used_at"), dateOrNull(lastUsedAt)},
        {QStringLiteral("logged_in_at"), dateOrNull(loggedInAt)},
        {QStringLiteral("created_at"), dateOrNull(createdAt)},
    };
}
