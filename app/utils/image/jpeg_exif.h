#pragma once

#include <QByteArray>

#include <optional>

// The EXIF block of JPEG files: found in one file's APP1 segment and carried
// over into another's. Payloads start with the "Exif\0\0" identifier.
class JpegExif {
public:
    // The payload of the first EXIF APP1 segment before the image data, or
    // nothing when the file has none or is not a JPEG.
    static std::optional<QByteArray> extract(const QByteArray& jpeg);

    // The payload with the primary image's orientation tag removed and every
    // other tag kept. Throws std::runtime_error when it does not parse.
    static QByteArray withoutOrientation(const QByteArray& payload);

    // The JPEG with the payload as an APP1 segment after its JFIF header (or
    // right after the start marker). Unchanged when the payload does not fit
    // in one segment or the data is not a JPEG.
    static QByteArray insert(const QByteArray& jpeg, const QByteArray& payload);
};
