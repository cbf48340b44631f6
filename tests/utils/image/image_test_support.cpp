/*
 * Builds the pictures, encoded bytes and Exif blocks that image tests feed in, and reads files and
 * encoded sizes back. Encoding and writing throw std::runtime_error on failure, so a test stops
 * there instead of going on with incomplete input.
 */
#include "image_test_support.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QPainter>

#include <stdexcept>

QImage photoLike(const QSize& size) {
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, size.width(), size.height());
    gradient.setColorAt(0, QColor(30, 90, 160));
    gradient.setColorAt(1, QColor(230, 200, 120));
    // The fill covers the whole picture, which matters because a new QImage starts with
    // uninitialised pixels.
    painter.fillRect(image.rect(), gradient);
    painter.setBrush(QColor(200, 40, 40));
    painter.drawEllipse(
        QRect(size.width() / 4, size.height() / 4, size.width() / 3, size.height() / 3));
    return image;
}

QByteArray encodeImage(const QImage& image, const char* format, int quality) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, format, quality)) {
        throw std::runtime_error("encode failed");
    }
    return bytes;
}

QByteArray exifPayload(int orientation) {
    // Lengths are passed explicitly, here and below, because the literals hold NUL bytes that
    // would end a plain C string. "II" means little-endian, so u16 writes the low byte first:
    // 0x010F goes out as 0F 01.
    QByteArray tiff("II\x2A\x00\x08\x00\x00\x00", 8);
    const auto u16 = [&tiff](int v) { tiff.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF)); };
    const auto u32 = [&](int v) {
        u16(v & 0xFFFF);
        u16((v >> 16) & 0xFFFF);
    };
    u16(2);
    // Make: ASCII, 8 bytes at offset 38 (after the two entries and the link).
    u16(0x010F);
    u16(2);
    u32(8);
    u32(38);
    // Orientation: SHORT, inline.
    u16(0x0112);
    u16(3);
    u32(1);
    u16(orientation);
    // Pads the two-byte SHORT to the entry's four-byte value field; without it the link and the
    // Make text would shift.
    u16(0);
    u32(0);
    tiff.append("TestCam\0", 8);
    return QByteArray("Exif\0\0", 6) + tiff;
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        throw std::runtime_error("write failed");
    }
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

QSize storedSize(const QByteArray& bytes) {
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(false);
    return reader.size();
}
