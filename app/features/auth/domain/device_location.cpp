#include "features/auth/domain/device_location.h"

#include "features/company/domain/json_fields.h"

namespace {

QString text(const QJsonObject& json, const QString& key) {
    return json_fields::strictText(json, key, QString());
}

// Coordinates arrive as numbers or texts; both are kept as text.
QString coordinate(const QJsonObject& json, const QString& key) {
    return json_fields::looseText(json, key).value_or(QString());
}

} // namespace

DeviceLocation DeviceLocation::fromJson(const QJsonObject& json) {
    DeviceLocation location;
    location.city = text(json, QStringLiteral("city"));
    location.region = text(json, QStringLiteral("region"));
    location.country = text(json, QStringLiteral("country"));
    location.countryCode = text(json, QStringLiteral("country_code"));
    location.timezone = text(json, QStringLiteral("timezone"));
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
