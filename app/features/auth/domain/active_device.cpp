#include "features/auth/domain/active_device.h"

#include "core/types/json_fields.h"

namespace {

QString textActiveDevice(const QJsonObject& json, const QString& key) {
    return json_fields::strictText(json, key, QString());
}

// Anything but a textActiveDevice reads as absent (the server sends false for an unknown browser).
std::optional<QString> optionalText(const QJsonObject& json, const QString& key) {
    const QJsonValue value = json.value(key);
    return value.isString() ? std::optional<QString>(value.toString()) : std::nullopt;
}

std::optional<QDateTime> date(const QJsonObject& json, const QString& key) {
    const QJsonValue value = json.value(key);
    if (!value.isString() || value.toString().isEmpty()) {
        return std::nullopt;
    }
    return json_fields::parseIsoDateTime(value.toString());
}

QJsonValue textOrFalse(const std::optional<QString>& value) {
    return value ? QJsonValue(*value) : QJsonValue(false);
}

QJsonValue dateOrNull(const std::optional<QDateTime>& value) {
    return value ? QJsonValue(json_fields::formatIsoDateTime(*value))
                 : QJsonValue(QJsonValue::Null);
}

} // namespace

ActiveDevice ActiveDevice::fromJson(const QJsonObject& json) {
    ActiveDevice device;
    device.id = textActiveDevice(json, QStringLiteral("id"));
    device.platform = textActiveDevice(json, QStringLiteral("platform"));
    device.device = textActiveDevice(json, QStringLiteral("device"));
    device.deviceId = textActiveDevice(json, QStringLiteral("device_id"));
    device.ipAddress = textActiveDevice(json, QStringLiteral("ip_address"));
    const QJsonValue location = json.value(QStringLiteral("location"));
    if (location.isObject()) {
        device.location = DeviceLocation::fromJson(location.toObject());
    }
    device.browser = optionalText(json, QStringLiteral("browser"));
    device.os = optionalText(json, QStringLiteral("os"));
    device.isCurrent = json_fields::strictBool(json, QStringLiteral("is_current")).value_or(false);
    device.lastUsedAt = date(json, QStringLiteral("last_used_at"));
    device.loggedInAt = date(json, QStringLiteral("logged_in_at"));
    device.createdAt = date(json, QStringLiteral("created_at"));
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
