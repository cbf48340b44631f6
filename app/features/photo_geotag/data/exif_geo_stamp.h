#pragma once

#include "features/photo_geotag/domain/geo_stamp.h"

#include <QByteArray>

#include <optional>

// The location in a JPEG's EXIF GPS tags; none for another format, a file without EXIF or
// GPS, or tags that do not read (too few components, a zero denominator, a wrong type).
// Only the EXIF block is read, never the image data. Never throws.
std::optional<GeoStamp> stampFromExif(const QByteArray& bytes);
