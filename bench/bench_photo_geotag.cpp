// A photo's location: stampFromExif on a 5 MB JPEG with GPS tags (goal < 1 ms a call: only
// the EXIF block is read). Run: taskset -c 3 bench_photo_geotag.
#include "features/photo_geotag/data/exif_geo_stamp.h"
#include "utils/image/jpeg_exif.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QRandomGenerator>
#include <QtEndian>

#include <cstdio>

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

// "Exif\0\0" and a TIFF block whose IFD0 points at a GPS directory of four tags.
QByteArray gpsPayload() {
    QByteArray tiff = QByteArray("MM") + be16(42) + be32(8);
    const quint32 gpsAt = 8 + 2 + 12 + 4;
    tiff += be16(1) + be16(0x8825) + be16(4) + be32(1) + be32(gpsAt) + be32(0);
    const quint32 dataAt = gpsAt + 2 + 4 * 12 + 4;
    tiff += be16(4);
    tiff += be16(0x0001) + be16(2) + be32(2) + QByteArray("N\0\0\0", 4);
    tiff += be16(0x0002) + be16(5) + be32(3) + be32(dataAt);
    tiff += be16(0x0003) + be16(2) + be32(2) + QByteArray("E\0\0\0", 4);
    tiff += be16(0x0004) + be16(5) + be32(3) + be32(dataAt + 24);
    tiff += be32(0);
    for (quint32 v : {16u, 48u, 19u, 96u, 9u, 22u}) {
        tiff += be32(v) + be32(1);
    }
    return QByteArray("Exif\0\0", 6) + tiff;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Noise keeps the JPEG large: a camera photo of about 5 MB.
    QImage image(3200, 2400, QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            line[x] = 0xFF000000u | (random.generate() & 0xFFFFFFu);
        }
    }
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 80);
    const QByteArray photo = JpegExif::insert(jpeg, gpsPayload());
    const int calls = 2000;
    QElapsedTimer timer;
    timer.start();
    int found = 0;
    for (int i = 0; i < calls; ++i) {
        found += stampFromExif(photo).has_value() ? 1 : 0;
    }
    const double perCall = timer.nsecsElapsed() / 1e6 / calls;
    std::printf("stampFromExif on a %.1f MB JPEG: %.4f ms a call (goal < 1) [%d of %d]\n",
                photo.size() / 1e6, perCall, found, calls);
    return found == calls ? 0 : 1;
}
