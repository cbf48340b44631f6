/*
 * Turns the EXIF block of a JPEG into a stamp of time, coordinates and an optional place. The
 * block is cut out first, then parsed by libexif, and the helpers read single tags from the
 * result. Both coordinates are required, while an unreadable time becomes the epoch and an
 * unreadable place is left out. The helpers borrow entries owned by the one ExifData, so they
 * return copies and keep no pointer.
 */
#include "features/photo_geotag/data/exif_geo_stamp.h"

#include "utils/image/jpeg_exif.h"

#include <libexif/exif-data.h>
#include <libexif/exif-tag.h>
#include <libexif/exif-utils.h>

#include <QStringList>
#include <QTimeZone>

#include <cstring>

#include <memory>

namespace {

// Lets a unique_ptr drop the libexif reference on every return path.
struct ExifDataUnref {
    void operator()(ExifData* data) const { exif_data_unref(data); }
};

// GPS tags share their numbers with the interoperability tags: name them by number.
constexpr ExifTag kGpsLatitudeRef = static_cast<ExifTag>(0x0001);
constexpr ExifTag kGpsLatitude = static_cast<ExifTag>(0x0002);
constexpr ExifTag kGpsLongitudeRef = static_cast<ExifTag>(0x0003);
constexpr ExifTag kGpsLongitude = static_cast<ExifTag>(0x0004);
constexpr ExifTag kGpsAreaInformation = static_cast<ExifTag>(0x001c);

// The character-code prefix of an EXIF text in Unicode.
constexpr char kUnicodePrefix[8] = {'U', 'N', 'I', 'C', 'O', 'D', 'E', '\0'};

// Gives an empty text for a missing entry or another format, so callers can pass a lookup's result
// unchecked.
QString asciiText(const ExifEntry* entry) {
    if (!entry || entry->format != EXIF_FORMAT_ASCII || !entry->data) {
        return {};
    }
    // An ASCII value may or may not end in its zero.
    return QString::fromLatin1(reinterpret_cast<const char*>(entry->data),
                               qstrnlen(reinterpret_cast<const char*>(entry->data), entry->size));
}

// Degrees + minutes / 60 + seconds / 3600, negated for the negative letter.
std::optional<double> signedDegrees(const ExifEntry* value, const ExifEntry* reference,
                                    ExifByteOrder order, QChar negative) {
    // Three rationals of 8 bytes each make the 24 bytes that the loop reads at offsets 0, 8 and
    // 16.
    if (!value || value->format != EXIF_FORMAT_RATIONAL || value->components < 3 ||
        value->size < 24 || !value->data) {
        return std::nullopt;
    }
    double parts[3] = {};
    for (int i = 0; i < 3; ++i) {
        const ExifRational rational = exif_get_rational(value->data + 8 * i, order);
        if (rational.denominator == 0) {
            return std::nullopt;
        }
        // The cast comes before the division, since whole-number division would turn 1234/100 into
        // 12 instead of 12.34.
        parts[i] = static_cast<double>(rational.numerator) / rational.denominator;
    }
    // For example 48, 51 and 30 give 48 + 0.85 + 0.00833 = 48.85833, or -48.85833 with the
    // negative letter. A missing reference leaves the value positive.
    double degrees = parts[0] + parts[1] / 60 + parts[2] / 3600;
    if (asciiText(reference).trimmed().toUpper() == QString(negative)) {
        degrees = -degrees;
    }
    return degrees;
}

QDateTime capturedAt(ExifData* data) {
    const ExifEntry* original =
        exif_content_get_entry(data->ifd[EXIF_IFD_EXIF], EXIF_TAG_DATE_TIME_ORIGINAL);
    // The primary image's time only when the original's tag is absent.
    const ExifEntry* entry =
        original ? original : exif_content_get_entry(data->ifd[EXIF_IFD_0], EXIF_TAG_DATE_TIME);
    const QDateTime epoch = QDateTime::fromMSecsSinceEpoch(0, Qt::UTC);
    // A missing entry gives an empty text and so not two parts. "2024:05:06 07:08:09" splits into
    // date and time, and the date's colons become dashes for the parser below.
    const QStringList parts = asciiText(entry).trimmed().split(QLatin1Char(' '));
    if (parts.size() != 2) {
        return epoch;
    }
    QString date = parts.at(0);
    date.replace(QLatin1Char(':'), QLatin1Char('-'));
    // The text names no zone, so the result is in local time, unlike the UTC fallback.
    const QDateTime parsed = QDateTime::fromString(date + QLatin1Char(' ') + parts.at(1),
                                                   QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return parsed.isValid() ? parsed : epoch;
}

std::optional<GeoPlace> placeFrom(const ExifEntry* entry) {
    // The size test comes before memcmp, which reads 8 bytes; a value holding just the prefix has
    // no text.
    if (!entry || entry->format != EXIF_FORMAT_UNDEFINED || entry->size <= 8 || !entry->data ||
        memcmp(entry->data, kUnicodePrefix, 8) != 0) {
        return std::nullopt;
    }
    QString text;
    // Each pair is one UTF-16 unit, high byte first: 0x00 0x41 gives "A". The bound i + 1 drops an
    // odd last byte.
    for (unsigned int i = 8; i + 1 < entry->size; i += 2) {
        text.append(QChar(static_cast<char16_t>((entry->data[i] << 8) | entry->data[i + 1])));
    }
    text = text.trimmed();
    if (text.isEmpty()) {
        return std::nullopt;
    }
    // The first line is the name and everything after it the detail. The text is already trimmed,
    // so it can't start with a line feed and the name is never empty.
    const qsizetype feed = text.indexOf(QLatin1Char('\n'));
    if (feed < 0) {
        return GeoPlace{text, std::nullopt};
    }
    const QString detail = text.mid(feed + 1).trimmed();
    return GeoPlace{text.left(feed).trimmed(),
                    detail.isEmpty() ? std::nullopt : std::optional<QString>(detail)};
}

} // namespace

std::optional<GeoStamp> stampFromExif(const QByteArray& bytes) {
    const std::optional<QByteArray> payload = JpegExif::extract(bytes);
    if (!payload || payload->isEmpty()) {
        return std::nullopt;
    }
    std::unique_ptr<ExifData, ExifDataUnref> data(exif_data_new());
    if (!data) {
        return std::nullopt;
    }
    // The tags as the camera wrote them: libexif's repair option would rewrite what this reads.
    exif_data_unset_option(data.get(), EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
    // The option has to be cleared before this call, because loading applies it. The call returns
    // no status; tags it could not read show up as missing entries below.
    exif_data_load_data(data.get(), reinterpret_cast<const unsigned char*>(payload->constData()),
                        static_cast<unsigned int>(payload->size()));
    ExifContent* gps = data->ifd[EXIF_IFD_GPS];
    if (!gps) {
        return std::nullopt;
    }
    // Numeric values stay in the file's own byte order, so it has to accompany each read.
    const ExifByteOrder order = exif_data_get_byte_order(data.get());
    const std::optional<double> latitude =
        signedDegrees(exif_content_get_entry(gps, kGpsLatitude),
                      exif_content_get_entry(gps, kGpsLatitudeRef), order, QLatin1Char('S'));
    const std::optional<double> longitude =
        signedDegrees(exif_content_get_entry(gps, kGpsLongitude),
                      exif_content_get_entry(gps, kGpsLongitudeRef), order, QLatin1Char('W'));
    if (!latitude || !longitude) {
        return std::nullopt;
    }
    return GeoStamp{capturedAt(data.get()), *latitude, *longitude,
                    placeFrom(exif_content_get_entry(gps, kGpsAreaInformation))};
}
