/*
 * Builds small JPEG photos in memory with hand-made EXIF blocks and checks what stampFromExif
 * reads out of them. Tag values describe the entries, tiff lays them out as a TIFF block, and
 * photoWith puts that block behind an EXIF header into a plain JPEG. The tests then vary one group
 * of tags at a time: coordinates, capture time, place text. The time and place tests keep valid
 * coordinates, because a photo without them gives no stamp to inspect. The last two tests cover
 * input that is no complete geotagged photo, and the rounding of the labels.
 */
#include "features/photo_geotag/data/exif_geo_stamp.h"
#include "utils/image/jpeg_exif.h"

#include <QBuffer>
#include <QImage>
#include <QList>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// One TIFF tag: its number, EXIF type, component count and big-endian value bytes.
struct Tag {
    quint16 tag;
    quint16 type;
    quint32 count;
    QByteArray value;
};

constexpr quint16 kAscii = 2;
constexpr quint16 kShort = 3;
constexpr quint16 kLong = 4;
constexpr quint16 kRational = 5;
constexpr quint16 kUndefined = 7;

QByteArray be16(quint16 v) {
    QByteArray out(2, 0);
    qToBigEndian(v, out.data());
    return out;
}
QByteArray be32(quint32 v) {
    QByteArray out(4, 0);
    qToBigEndian(v, out.data());
    return out;
}

// The closing NUL belongs to the value and to the count, so "N" has a count of 2 and still fits
// into its directory entry.
Tag ascii(quint16 tag, const QByteArray& text) {
    const QByteArray value = text + '\0';
    return {tag, kAscii, quint32(value.size()), value};
}
Tag rationals(quint16 tag, const QList<std::pair<quint32, quint32>>& parts) {
    QByteArray value;
    for (const auto& [numerator, denominator] : parts) {
        value += be32(numerator) + be32(denominator);
    }
    return {tag, kRational, quint32(parts.size()), value};
}
// Length 8 takes in the literal's closing NUL, which makes the seven letters an eight-byte
// character code in front of the text. The text follows as big-endian UTF-16 units, so an empty
// string leaves a count of 8.
Tag unicodeArea(const QString& text) {
    QByteArray value("UNICODE", 8);
    for (const QChar c : text) {
        value += be16(c.unicode());
    }
    return {0x001c, kUndefined, quint32(value.size()), value};
}

Tag latitude(quint32 d, quint32 m, quint32 s) {
    return rationals(0x0002, {{d, 1}, {m, 1}, {s, 1}});
}
Tag longitude(quint32 d, quint32 m, quint32 s) {
    return rationals(0x0004, {{d, 1}, {m, 1}, {s, 1}});
}

// A big-endian TIFF block: IFD0 (with pointers to the EXIF and GPS directories when they
// have tags), then those directories, then the values longer than four bytes.
QByteArray tiff(QList<Tag> ifd0, const QList<Tag>& exif, const QList<Tag>& gps) {
    // A directory is a two-byte entry count, twelve bytes per entry and a four-byte link to the
    // next directory. With four GPS tags and nothing else, IFD0 holds one pointer and takes 18
    // bytes, so the GPS directory starts at 26, takes 54 bytes, and the long values begin at 80.
    const auto ifdSize = [](qsizetype n) { return 2 + 12 * n + 4; };
    const qsizetype ifd0Count = ifd0.size() + (exif.isEmpty() ? 0 : 1) + (gps.isEmpty() ? 0 : 1);
    const quint32 ifd0At = 8;
    const quint32 exifAt = ifd0At + quint32(ifdSize(ifd0Count));
    const quint32 gpsAt = exifAt + (exif.isEmpty() ? 0 : quint32(ifdSize(exif.size())));
    quint32 dataAt = gpsAt + (gps.isEmpty() ? 0 : quint32(ifdSize(gps.size())));
    if (!exif.isEmpty()) {
        ifd0.append({0x8769, kLong, 1, be32(exifAt)});
    }
    if (!gps.isEmpty()) {
        ifd0.append({0x8825, kLong, 1, be32(gpsAt)});
    }
    QByteArray data;
    const auto directory = [&](const QList<Tag>& tags) {
        QByteArray out = be16(quint16(tags.size()));
        for (const Tag& tag : tags) {
            out += be16(tag.tag) + be16(tag.type) + be32(tag.count);
            // Values of up to four bytes sit in the entry itself, padded with zeros; longer ones
            // leave an offset there. The offset is taken before the value is appended, so it
            // points at the first byte: in the four-tag example the latitude lands at 80 and the
            // longitude at 104.
            if (tag.value.size() <= 4) {
                out += tag.value + QByteArray(4 - tag.value.size(), 0);
            } else {
                out += be32(dataAt + quint32(data.size()));
                data += tag.value;
            }
        }
        return out + be32(0);
    };
    QByteArray out = QByteArray("MM") + be16(42) + be32(ifd0At);
    // The directories must follow the order in which their offsets were computed. data goes last,
    // because directory fills it while it runs.
    out += directory(ifd0);
    if (!exif.isEmpty()) {
        out += directory(exif);
    }
    if (!gps.isEmpty()) {
        out += directory(gps);
    }
    return out + data;
}

QByteArray smallJpeg() {
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return bytes;
}

QByteArray photoWith(const QList<Tag>& ifd0, const QList<Tag>& exif, const QList<Tag>& gps) {
    // The explicit length keeps both NULs of the header; a QByteArray made from the bare literal
    // would stop at the first one.
    return JpegExif::insert(smallJpeg(), QByteArray("Exif\0\0", 6) + tiff(ifd0, exif, gps));
}

const Tag kNorth = ascii(0x0001, "N");
const Tag kEast = ascii(0x0003, "E");

} // namespace

TEST(ExifGeoStampTest, CoordinatesFromTheGpsTags) {
    // A row sets both coordinates or neither. Neither means that no stamp is expected, so one bad
    // axis discards the good one too.
    struct Row {
        const char* label;
        QList<Tag> gps;
        std::optional<double> latitude;
        std::optional<double> longitude;
    };
    const double lat = 16 + 48 / 60.0 + 19 / 3600.0;
    const double lon = 96 + 9 / 60.0 + 22 / 3600.0;
    const Row rows[] = {
        {"north and east", {kNorth, latitude(16, 48, 19), kEast, longitude(96, 9, 22)}, lat, lon},
        {"a padded lower-case south",
         {ascii(0x0001, " s "), latitude(16, 48, 19), ascii(0x0003, "W"), longitude(96, 9, 22)},
         -lat,
         -lon},
        {"no references count as north and east",
         {latitude(16, 48, 19), longitude(96, 9, 22)},
         lat,
         lon},
        {"degrees and minutes only",
         {kNorth, rationals(0x0002, {{16, 1}, {48, 1}}), kEast, longitude(96, 9, 22)},
         std::nullopt,
         std::nullopt},
        {"a latitude without a longitude",
         {kNorth, latitude(16, 48, 19)},
         std::nullopt,
         std::nullopt},
        {"a zero denominator",
         {kNorth, rationals(0x0002, {{16, 1}, {48, 0}, {19, 1}}), kEast, longitude(96, 9, 22)},
         std::nullopt,
         std::nullopt},
        {"degrees as shorts",
         {kNorth, {0x0002, kShort, 3, be16(16) + be16(48) + be16(19)}, kEast, longitude(96, 9, 22)},
         std::nullopt,
         std::nullopt},
    };
    for (const Row& row : rows) {
        const std::optional<GeoStamp> stamp = stampFromExif(photoWith({}, {}, row.gps));
        ASSERT_EQ(stamp.has_value(), row.latitude.has_value()) << row.label;
        if (stamp) {
            EXPECT_NEAR(stamp->latitude, *row.latitude, 1e-9) << row.label;
            EXPECT_NEAR(stamp->longitude, *row.longitude, 1e-9) << row.label;
        }
    }
    // Row 0 has passed the check in the loop, so its stamp can be dereferenced. 16 + 0.8 +
    // 0.005278 rounds to 16.80528, and 96 + 0.15 + 0.006111 to 96.15611.
    const GeoStamp stamp = *stampFromExif(photoWith({}, {}, rows[0].gps));
    EXPECT_EQ(stamp.latitudeLabel(), "16.80528");
    EXPECT_EQ(stamp.longitudeLabel(), "96.15611");
}

TEST(ExifGeoStampTest, CaptureTime) {
    const QList<Tag> gps{kNorth, latitude(1, 2, 3), kEast, longitude(4, 5, 6)};
    const QDateTime epoch = QDateTime::fromMSecsSinceEpoch(0, Qt::UTC);
    // Built without a zone, so the text in the tag is expected to be read as local time.
    const QDateTime morning(QDate(2024, 3, 9), QTime(7, 15, 30));
    struct Row {
        const char* label;
        QList<Tag> ifd0;
        QList<Tag> exif;
        QDateTime captured;
    };
    // The primary image's time replaces a missing original time, not a malformed one: with two
    // spaces in the original, the valid time beside it is ignored and the epoch comes out.
    const Row rows[] = {
        {"the original time", {}, {ascii(0x9003, "2024:03:09 07:15:30")}, morning},
        {"the primary image's time when the original is absent",
         {ascii(0x0132, "2024:03:09 07:15:30")},
         {},
         morning},
        {"two spaces in the original: no fallback",
         {ascii(0x0132, "2024:03:09 07:15:30")},
         {ascii(0x9003, "2024:03:09  07:15:30")},
         epoch},
        {"text that is no time", {}, {ascii(0x9003, "yesterday noon")}, epoch},
        {"no time at all", {}, {}, epoch},
    };
    for (const Row& row : rows) {
        const std::optional<GeoStamp> stamp = stampFromExif(photoWith(row.ifd0, row.exif, gps));
        ASSERT_TRUE(stamp) << row.label;
        EXPECT_EQ(stamp->capturedAt, row.captured) << row.label;
    }
}

TEST(ExifGeoStampTest, PlaceText) {
    const QList<Tag> base{kNorth, latitude(1, 2, 3), kEast, longitude(4, 5, 6)};
    struct Row {
        const char* label;
        std::optional<Tag> area;
        std::optional<GeoPlace> place;
    };
    QByteArray asciiArea("ASCII\0\0\0Yangon", 14);
    // The first line becomes the name and the second the detail, both trimmed. A second line of
    // blanks gives no detail rather than an empty one.
    const Row rows[] = {
        {"two Unicode lines", unicodeArea(QStringLiteral(" ရန်ကုန်မြို့ \n Kamayut Township ")),
         GeoPlace{QStringLiteral("ရန်ကုန်မြို့"), QStringLiteral("Kamayut Township")}},
        {"one line", unicodeArea(QStringLiteral("Yangon")), GeoPlace{"Yangon", std::nullopt}},
        {"an empty second line", unicodeArea(QStringLiteral("Yangon\n  ")),
         GeoPlace{"Yangon", std::nullopt}},
        {"ASCII is no place", Tag{0x001c, kUndefined, quint32(asciiArea.size()), asciiArea},
         std::nullopt},
        {"the prefix alone", unicodeArea(QString()), std::nullopt},
        {"no area tag", std::nullopt, std::nullopt},
    };
    for (const Row& row : rows) {
        QList<Tag> gps = base;
        if (row.area) {
            gps.append(*row.area);
        }
        const std::optional<GeoStamp> stamp = stampFromExif(photoWith({}, {}, gps));
        ASSERT_TRUE(stamp) << row.label;
        EXPECT_EQ(stamp->place, row.place) << row.label;
    }
}

TEST(ExifGeoStampTest, OtherFilesGiveNoStampAndNeverThrow) {
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    EXPECT_FALSE(stampFromExif(png));
    EXPECT_FALSE(stampFromExif(smallJpeg()));
    EXPECT_FALSE(stampFromExif(QByteArray()));
    // This photo gives a stamp when whole. The cuts begin with the empty file and move on by an
    // odd number of bytes, so they fall on odd and even offsets; the results are dropped because
    // either outcome is allowed.
    const QByteArray whole =
        photoWith({}, {}, {kNorth, latitude(16, 48, 19), kEast, longitude(96, 9, 22)});
    // Every cut of the file reads as something or nothing, never a crash.
    for (qsizetype cut = 0; cut < whole.size(); cut += 7) {
        (void)stampFromExif(whole.left(cut));
    }
}

TEST(ExifGeoStampTest, LabelsKeepFiveDecimalsAndTheSign) {
    struct Row {
        double value;
        const char* label;
    };
    // The last digit is rounded, not cut: 179.999999 becomes 180.00000 although the value itself
    // stays below 180.
    for (const Row row : {Row{0, "0.00000"}, Row{-0.5, "-0.50000"}, Row{-16.8052777, "-16.80528"},
                          Row{179.999999, "180.00000"}}) {
        GeoStamp stamp;
        stamp.latitude = row.value;
        stamp.longitude = row.value;
        EXPECT_EQ(stamp.latitudeLabel(), row.label);
        EXPECT_EQ(stamp.longitudeLabel(), row.label);
    }
}
