#include "features/auth/domain/device_location.h"

#include "core/types/json_fields.h"

namespace {

QString textDeviceLocation(const QJsonObject& json, const QString& key) {
    return json_fields::strictText(json, key, QString());
}

// Coordinates arrive as numbers or texts; both are kept as textDeviceLocation.
QString coordinate(const QJsonObject& json, const QString& key) {
    return json_fields::looseText(json, key).value_or(QString());
}

} // namespace

DeviceLocation DeviceLocation::fromJson(const QJsonObject& json) {
    DeviceLocation location;
    location.city = textDeviceLocation(json, QStringLiteral("city"));
    location.region = textDeviceLocation(json, QStringLiteral("region"));
    location.country = textDeviceLocation(json, QStringLiteral("country"));
    location.countryCode = textDeviceLocation(json, QStringLiteral("country_code"));
    location.timezone = textDeviceLocation(json, QStringLiteral("timezone"));
    location.lat = coordinate(json, QStringLiteral("lat"));
    location.lon = coordinate(json, QStringLiteral("lon"));
    return location;
}

QJsonObject DeviceLocation::toJson() const {
    return {
        {QStringLiteral("city"), city},         {QStringLiteral("region"), region},
        {QStringLiteral("country"), country},   {QStringLiteral("country_code"), countryCode},
        {QStringLiteral("timezone"), timezone}, {QStringLiteral("lat"), lat},
        {QStringLiteral("lon"), lon},
    };
}
