/*
 * Converts a device's location between JSON and a struct made up of texts. ActiveDevice calls both
 * directions for its nested location, so an exception from the strict readers here also ends the
 * parsing of the device.
 */
#include "features/auth/domain/device_location.h"

#include "core/types/json_fields.h"

DeviceLocation DeviceLocation::fromJson(const QJsonObject& json) {
    DeviceLocation location;
    location.city = json_fields::strictText(json, QStringLiteral("city"), {});
    location.region = json_fields::strictText(json, QStringLiteral("region"), {});
    location.country = json_fields::strictText(json, QStringLiteral("country"), {});
    location.countryCode = json_fields::strictText(json, QStringLiteral("country_code"), {});
    location.timezone = json_fields::strictText(json, QStringLiteral("timezone"), {});
    // Coordinates go through the loose reader and are kept as text; when it yields nothing, they
    // become empty strings, and toJson writes them back as strings.
    location.lat = json_fields::looseText(json, QStringLiteral("lat")).value_or(QString());
    location.lon = json_fields::looseText(json, QStringLiteral("lon")).value_or(QString());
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
