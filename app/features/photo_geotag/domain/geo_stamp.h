#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// The place text a camera recorded with a photo: its first line, and the rest.
struct GeoPlace {
    QString name;
    std::optional<QString> detail;

    bool operator==(const GeoPlace&) const = default;
};

// Where and when a photo was taken, from its EXIF GPS tags. `capturedAt` is the start of
// the epoch when the photo does not say.
struct GeoStamp {
    QDateTime capturedAt;
    // Signed decimal degrees: south and west negative.
    double latitude = 0;
    double longitude = 0;
    std::optional<GeoPlace> place;

    // Fixed-point with five decimals ("16.80528", "-0.50000", "0.00000").
    QString latitudeLabel() const { return QString::number(latitude, 'f', 5); }
    QString longitudeLabel() const { return QString::number(longitude, 'f', 5); }

    bool operator==(const GeoStamp&) const = default;
};
