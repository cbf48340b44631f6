/*
 * Makes photo and map data in memory. devWithGpsExif builds a big-endian TIFF block from directory
 * entries, wraps it in an EXIF segment and splices that into an existing JPEG, whose other bytes
 * stay as they were. devMapTile paints a PNG from the tile's address, and seedMapTiles serves it
 * once the address has been checked. Nothing is kept between calls.
 */
#include "dev_geotag.h"

#include "fake_backend.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QtEndian>

#include <cmath>

namespace {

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

// Degrees, minutes and thousandths of seconds as three rationals.
QByteArray dms(double degrees) {
    // The sign is dropped here because the N/S or E/W entry carries it. 16.8661 becomes 16
    // degrees, 51 minutes and 57960 thousandths of a second: three pairs of numerator and
    // denominator, 24 bytes.
    const double value = std::abs(degrees);
    const quint32 d = quint32(value);
    const quint32 m = quint32((value - d) * 60);
    const quint32 s = quint32(std::lround(((value - d) * 60 - m) * 60 * 1000));
    return be32(d) + be32(1) + be32(m) + be32(1) + be32(s) + be32(1000);
}

// `count` is in units of `type`, not in bytes: a position counts 3 rationals but fills 24 bytes.
struct Entry {
    quint16 tag;
    quint16 type;
    quint32 count;
    QByteArray value;
};

} // namespace

QByteArray devWithGpsExif(const QByteArray& jpeg, double latitude, double longitude,
                          const QString& place) {
    QList<Entry> gps = {
        {0x0001, 2, 2, QByteArray(latitude < 0 ? "S" : "N", 1) + '\0'},
        {0x0002, 5, 3, dms(latitude)},
        {0x0003, 2, 2, QByteArray(longitude < 0 ? "W" : "E", 1) + '\0'},
        {0x0004, 5, 3, dms(longitude)},
    };
    if (!place.isEmpty()) {
        // Length 8 takes in the literal's closing zero, which belongs to the character code
        // prefix.
        QByteArray area("UNICODE", 8);
        for (const QChar c : place) {
            area += be16(c.unicode());
        }
        gps.append({0x001c, 7, quint32(area.size()), area});
    }
    // Big-endian TIFF: IFD0 with the GPS pointer only, then the GPS directory and its data.
    constexpr quint32 kIfd0 = 8;
    constexpr quint32 kGpsIfd = kIfd0 + 2 + 12 + 4;
    const quint32 gpsSize = 2 + 12 * quint32(gps.size()) + 4;
    QByteArray tiff("MM\0\x2a", 4);
    tiff += be32(kIfd0);
    tiff += be16(1) + be16(0x8825) + be16(4) + be32(1) + be32(kGpsIfd) + be32(0);
    QByteArray data;
    QByteArray directory = be16(quint16(gps.size()));
    for (const Entry& e : gps) {
        directory += be16(e.tag) + be16(e.type) + be32(e.count);
        if (e.value.size() <= 4) {
            directory += e.value + QByteArray(4 - e.value.size(), '\0');
        } else {
            // Offsets count from the start of the TIFF block, so the data must follow the
            // directory directly. With four entries the directory takes 54 bytes from offset 26,
            // which puts the latitude at 80 and the longitude at 104.
            directory += be32(kGpsIfd + gpsSize + quint32(data.size()));
            data += e.value;
            if (data.size() % 2) {
                data += '\0';
            }
        }
    }
    directory += be32(0);
    tiff += directory + data;
    const QByteArray payload = QByteArray("Exif\0\0", 6) + tiff;
    // The segment length counts its own two bytes but not the marker. It is a 16-bit field, so the
    // payload has to stay within 65533 bytes.
    const QByteArray segment =
        QByteArray("\xff\xe1", 2) + be16(quint16(payload.size() + 2)) + payload;
    // After the JFIF header when there is one, else right after the start marker.
    int at = 2;
    // The JFIF segment's length also counts itself, so its end is 4 plus that length: a length of
    // 16 puts the new segment at byte 20.
    if (jpeg.size() > 6 && quint8(jpeg[2]) == 0xff && quint8(jpeg[3]) == 0xe0) {
        at = 4 + qFromBigEndian<quint16>(jpeg.constData() + 4);
    }
    return jpeg.left(at) + segment + jpeg.mid(at);
}

QByteArray devMapTile(int z, int x, int y) {
    QImage tile(256, 256, QImage::Format_RGB32);
    tile.fill(QColor(0xF2, 0xEF, 0xE9));
    QPainter painter(&tile);
    painter.setRenderHint(QPainter::Antialiasing);
    // Blocks of a street grid whose spacing follows the zoom, seeded by the tile's address.
    const quint32 seed = quint32(x) * 73856093u ^ quint32(y) * 19349663u ^ quint32(z) * 83492791u;
    const int step = z >= 15 ? 64 : z >= 12 ? 96 : 128;
    for (int by = 0; by < 256; by += step) {
        for (int bx = 0; bx < 256; bx += step) {
            const quint32 h = seed ^ quint32(bx * 31 + by * 17);
            const bool park = (h % 7) == 0;
            painter.fillRect(QRect(bx + 8, by + 8, step - 16, step - 16),
                             park ? QColor(0xC8, 0xE6, 0xC0) : QColor(0xE0, 0xDA, 0xD2));
        }
    }
    painter.setPen(QPen(QColor(0xFF, 0xFF, 0xFF), 8));
    // Lines on the tile's edge are half cut off; at steps 64 and 128 the neighbouring tile draws
    // the other half.
    for (int p = 0; p <= 256; p += step) {
        painter.drawLine(p, 0, p, 256);
        painter.drawLine(0, p, 256, p);
    }
    if (seed % 3 == 0) {
        painter.setPen(QPen(QColor(0xAA, 0xD3, 0xDF), 14));
        painter.drawLine(0, int(seed % 256), 256, int((seed / 256) % 256));
    }
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    tile.save(&buffer, "PNG");
    return bytes;
}

void seedMapTiles(FakeBackend& backend) {
    backend.on("GET", QStringLiteral("/dev/tiles/{z}/{x}/{file}"), [](const FakeHttpRequest& r) {
        bool zOk = false;
        bool xOk = false;
        bool yOk = false;
        const int z = r.param(QStringLiteral("z")).toInt(&zOk);
        const int x = r.param(QStringLiteral("x")).toInt(&xOk);
        QString file = r.param(QStringLiteral("file"));
        if (!file.endsWith(QLatin1String(".png"))) {
            return FakeHttpReply::notFound();
        }
        file.chop(4);
        const int y = file.toInt(&yOk);
        // The range of z is tested before the shifts that use it. At zoom 0 only tile 0/0 exists;
        // at zoom 3, x and y run from 0 to 7.
        if (!zOk || !xOk || !yOk || z < 0 || z > 19 || x < 0 || y < 0 || x >= (1 << z) ||
            y >= (1 << z)) {
            return FakeHttpReply::notFound();
        }
        return FakeHttpReply::bytes(200, devMapTile(z, x, y), "image/png");
    });
}
