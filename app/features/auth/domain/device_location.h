#pragma once

#include <QJsonObject>
#include <QString>

// Where a device signed in, as the server resolved it.
struct DeviceLocation {
    QString city;
    QString region;
    QString country;
    QString countryCode;
    QString timezone;
    QString lat;
    QString lon;

    static DeviceLocation fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
};
