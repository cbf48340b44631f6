/*
 * Reads, edits and writes the EXIF block of JPEG files as raw bytes, without decoding the picture.
 * extract walks the segment chain and returns a payload that starts with kExifId;
 * withoutOrientation passes such a payload through libexif and returns it in the same form; insert
 * wraps it in a new segment. The methods share no state, so each can be used alone.
 */
#include "utils/image/jpeg_exif.h"

#include <libexif/exif-data.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>

namespace {

const QByteArray kExifId("Exif\0\0", 6);
constexpr int kMaxSegmentPayload = 0xFFFF - 2;

// Both bytes go through uchar because a plain char may be signed, and 0xFF would then spread its
// sign over the result. The caller must make sure that at + 1 is inside the data.
int be16(const QByteArray& data, qsizetype at) {
    return (static_cast<uchar>(data[at]) << 8) | static_cast<uchar>(data[at + 1]);
}

bool isJpeg(const QByteArray& data) {
    return data.size() >= 4 && static_cast<uchar>(data[0]) == 0xFF &&
           static_cast<uchar>(data[1]) == 0xD8;
}

// Markers without a length field.
bool isStandalone(uchar marker) {
    return marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7);
}

struct ExifDataUnref {
    void operator()(ExifData* data) const { exif_data_unref(data); }
};

} // namespace

std::optional<QByteArray> JpegExif::extract(const QByteArray& jpeg) {
    if (!isJpeg(jpeg)) {
        return std::nullopt;
    }
    qsizetype pos = 2;
    // At the top of each round pos must stand on a marker's 0xFF. A segment's length counts its
    // own two bytes but not the marker, so an APP0 at 2 with length 16 leads to 2 + 2 + 16 = 20.
    while (pos + 1 < jpeg.size()) {
        if (static_cast<uchar>(jpeg[pos]) != 0xFF) {
            return std::nullopt;
        }
        const auto marker = static_cast<uchar>(jpeg[pos + 1]);
        if (marker == 0xFF) {
            ++pos; // fill byte
            continue;
        }
        if (marker == 0xDA || marker == 0xD9) {
            return std::nullopt;
        }
        if (isStandalone(marker)) {
            pos += 2;
            continue;
        }
        if (pos + 4 > jpeg.size()) {
            return std::nullopt;
        }
        const int length = be16(jpeg, pos + 2);
        // A length below 2 could not even hold the length field, and one past the end would make
        // the payload short.
        if (length < 2 || pos + 2 + length > jpeg.size()) {
            return std::nullopt;
        }
        const QByteArray payload = jpeg.mid(pos + 4, length - 2);
        if (marker == 0xE1 && payload.startsWith(kExifId)) {
            return payload;
        }
        pos += 2 + length;
    }
    return std::nullopt;
}

QByteArray JpegExif::withoutOrientation(const QByteArray& payload) {
    // The owner releases the libexif data on every way out, the throws included.
    std::unique_ptr<ExifData, ExifDataUnref> data(exif_data_new());
    if (!data) {
        throw std::runtime_error("out of memory");
    }
    // Keep the tags as they are: no "fixing" to the standard, no dropping of
    // tags libexif does not know.
    exif_data_unset_option(data.get(), EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
    // Both options act during loading, so they have to be cleared before the load call.
    exif_data_unset_option(data.get(), EXIF_DATA_OPTION_IGNORE_UNKNOWN_TAGS);
    exif_data_load_data(data.get(), reinterpret_cast<const unsigned char*>(payload.constData()),
                        static_cast<unsigned int>(payload.size()));
    // exif_data_load_data returns nothing, so a block without a single entry in any directory is
    // taken as a failed parse.
    bool any = false;
    for (int ifd = 0; ifd < EXIF_IFD_COUNT; ++ifd) {
        any = any || (data->ifd[ifd] && data->ifd[ifd]->count > 0);
    }
    if (!any) {
        throw std::runtime_error("no EXIF entries");
    }
    // Only the primary directory is edited; an orientation stored for the thumbnail stays.
    ExifContent* primary = data->ifd[EXIF_IFD_0];
    if (ExifEntry* orientation = exif_content_get_entry(primary, EXIF_TAG_ORIENTATION)) {
        exif_content_remove_entry(primary, orientation);
    }
    unsigned char* saved = nullptr;
    unsigned int savedSize = 0;
    // libexif allocates the buffer and writes the identifier in front; the bytes are copied out
    // before the buffer is freed.
    exif_data_save_data(data.get(), &saved, &savedSize);
    if (!saved || savedSize == 0) {
        std::free(saved);
        throw std::runtime_error("EXIF could not be written");
    }
    QByteArray out(reinterpret_cast<const char*>(saved), static_cast<qsizetype>(savedSize));
    std::free(saved);
    return out;
}

QByteArray JpegExif::insert(const QByteArray& jpeg, const QByteArray& payload) {
    if (!isJpeg(jpeg) || payload.size() > kMaxSegmentPayload) {
        return jpeg;
    }
    qsizetype at = 2;
    if (static_cast<uchar>(jpeg[2]) == 0xFF && static_cast<uchar>(jpeg[3]) == 0xE0 &&
        jpeg.size() >= 6) {
        const int length = be16(jpeg, 4);
        if (length >= 2 && 4 + length <= jpeg.size()) {
            at = 4 + length;
        }
    }
    // The stored length includes its own two bytes, high byte first: a payload of 300 gives 302,
    // written as 0x01 0x2E. The largest payload, 65533, gives exactly 0xFFFF.
    const int length = static_cast<int>(payload.size()) + 2;
    QByteArray segment;
    segment.reserve(length + 2);
    segment.append(char(0xFF)).append(char(0xE1));
    segment.append(char((length >> 8) & 0xFF)).append(char(length & 0xFF));
    segment.append(payload);
    QByteArray out = jpeg;
    out.insert(at, segment);
    return out;
}
