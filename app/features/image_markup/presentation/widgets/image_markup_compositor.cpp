/*
 * Turns a picture and its markup into one PNG, held as bytes in memory. The compositeMarkup
 * overloads funnel into one coroutine, which hands render to a background task and folds both an
 * empty answer and a caught exception into a Failure. render decodes the source, draws it turned
 * and mirrored onto a canvas, paints strokes and then overlays over it, and passes the canvas to
 * storedPng. That function builds the PNG by hand from chunks, so its lengths and checksums must
 * agree with the bytes they cover. Big buffers are dropped as soon as the next stage no longer
 * needs them.
 */
#include "features/image_markup/presentation/widgets/image_markup_compositor.h"

#include "core/logging/dev_log.h"
#include "features/image_markup/data/markup_sticker_images.h"
#include "features/image_markup/presentation/widgets/markup_painters.h"
#include "utils/background/background_task.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <QtEndian>

#include <zlib.h>

#include <algorithm>
#include <cstring>

namespace {

// The largest payload of one stored deflate block, whose length field is 16 bits wide.
constexpr qsizetype kStoredBlockMax = 65535;

void appendBigEndian(QByteArray& out, quint32 value) {
    uchar bytes[4];
    qToBigEndian(value, bytes);
    out.append(reinterpret_cast<const char*>(bytes), 4);
}

// The checksum covers the type and the data but not the length, so start is taken after the length
// has been written.
void appendChunk(QByteArray& out, const char* type, const QByteArray& data) {
    appendBigEndian(out, quint32(data.size()));
    const qsizetype start = out.size();
    out.append(type, 4);
    out.append(data);
    const auto* typed = reinterpret_cast<const Bytef*>(out.constData() + start);
    appendBigEndian(out, quint32(crc32(0, typed, uInt(out.size() - start))));
}

// A PNG whose pixels are stored, not compressed: the composite only travels to the
// transform, which decodes it and encodes the image for the last time, so its compression
// would be time spent for nothing. (Qt's own PNG writer takes about twice as long on a
// 12-megapixel picture even at its lowest compression.)
QByteArray storedPng(const QImage& canvas) {
    const bool alpha = canvas.hasAlphaChannel();
    // Both formats lie in memory as R, G, B (and A) bytes, the order PNG wants, and their alpha is
    // not premultiplied, so rows can be copied as they are.
    const QImage image =
        canvas.convertToFormat(alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    const int width = image.width();
    const int height = image.height();
    const qsizetype rowBytes = qsizetype(width) * (alpha ? 4 : 3);

    // Rows with filter type 0 (none), as one zlib stream of stored deflate blocks.
    QByteArray raw(qsizetype(height) * (rowBytes + 1), Qt::Uninitialized);
    for (int y = 0; y < height; ++y) {
        char* row = raw.data() + qsizetype(y) * (rowBytes + 1);
        row[0] = 0;
        // QImage pads its rows to a multiple of four bytes and PNG does not: a 5 pixel wide RGB
        // row is 15 bytes inside a 16-byte line. Copying rowBytes leaves the padding behind.
        std::memcpy(row + 1, image.constScanLine(y), size_t(rowBytes));
    }
    QByteArray zlib;
    // Five bytes of block header per full block; the 16 cover the stream header, the checksum and
    // the header of a last, shorter block.
    zlib.reserve(raw.size() + raw.size() / kStoredBlockMax * 5 + 16);
    zlib.append(char(0x78));
    zlib.append(char(0x01));
    for (qsizetype offset = 0; offset < raw.size(); offset += kStoredBlockMax) {
        // 70000 raw bytes become a block of 65535 and one of 4465, and just the second carries the
        // last-block flag. Each length is followed by its bitwise complement, low byte first,
        // which decoders check.
        const auto length = quint16(std::min(kStoredBlockMax, raw.size() - offset));
        const bool last = offset + length >= raw.size();
        zlib.append(char(last ? 1 : 0));
        zlib.append(char(length & 0xFF));
        zlib.append(char(length >> 8));
        zlib.append(char(~length & 0xFF));
        zlib.append(char((~length >> 8) & 0xFF));
        zlib.append(raw.constData() + offset, length);
    }
    // The stream ends with the Adler-32 of the uncompressed bytes, big-endian unlike the block
    // lengths.
    appendBigEndian(
        zlib, quint32(adler32(adler32(0, nullptr, 0),
                              reinterpret_cast<const Bytef*>(raw.constData()), uInt(raw.size()))));
    // Frees the raw rows before the PNG buffer is allocated, which lowers the peak memory on large
    // pictures.
    raw = QByteArray();

    // The last three bytes stay zero: standard compression, standard filtering and no interlacing.
    QByteArray header(13, 0);
    qToBigEndian(quint32(width), header.data());
    qToBigEndian(quint32(height), header.data() + 4);
    header[8] = 8;             // bits per channel
    header[9] = alpha ? 6 : 2; // RGBA or RGB
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    // Signature, three chunk frames of 12 bytes and the 13-byte header come to 57 bytes, so 64
    // spares a reallocation.
    png.reserve(zlib.size() + 64);
    appendChunk(png, "IHDR", header);
    appendChunk(png, "IDAT", zlib);
    appendChunk(png, "IEND", {});
    return png;
}

} // namespace

// Throws when the source does not decode, with the reader's message; an empty answer stands for a
// canvas that could not be created.
QByteArray ImageMarkupCompositor::render(const MarkupComposite& composite) {
    QByteArray source = composite.bytes;
    QBuffer input(&source);
    input.open(QIODevice::ReadOnly);
    QImageReader reader(&input);
    // Upright as the editor shows it; the transform's own EXIF step then finds nothing.
    reader.setAutoTransform(true);
    QImage decoded = reader.read();
    if (decoded.isNull()) {
        throw std::runtime_error(reader.errorString().toStdString());
    }
    const int w = decoded.width();
    const int h = decoded.height();
    // C++ keeps the sign of a remainder, so a turn of -1 would stay -1; adding 4 makes it 3, and 5
    // becomes 1.
    const int turns = ((composite.quarterTurns % 4) + 4) % 4;
    const QSize output = turns % 2 == 1 ? QSize(h, w) : QSize(w, h);
    QImage canvas(output, decoded.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                    : QImage::Format_RGB32);
    canvas.fill(Qt::transparent);
    {
        // The painter lives in its own block because it must have finished before the canvas is
        // read.
        QPainter painter(&canvas);
        painter.save();
        // Painter transforms act on the picture in reverse order of the calls: centre it on the
        // origin, turn it, mirror it, then move it to the middle of the output. Swapping scale and
        // rotate would flip a picture with an odd turn along the other axis.
        painter.translate(output.width() / 2.0, output.height() / 2.0);
        if (composite.flipHorizontal) {
            painter.scale(-1, 1);
        }
        painter.rotate(90.0 * turns);
        painter.translate(-w / 2.0, -h / 2.0);
        painter.drawImage(QPointF(0, 0), decoded);
        // Strokes and overlays are painted in output coordinates, so the picture's turn and mirror
        // must be undone first.
        painter.restore();
        decoded = QImage();
        const QSizeF size(output);
        ImageMarkupPainter{composite.strokes}.paint(painter, size);
        paintOverlays(painter, size, composite.overlays, std::nullopt, composite.stickers);
    }
    if (canvas.isNull()) {
        return {};
    }
    return storedPng(canvas);
}

QCoro::Task<Result<QByteArray>>
compositeMarkup(QByteArray bytes, int quarterTurns, bool flipHorizontal,
                QList<ImageMarkupStroke> strokes, QList<ImageMarkupOverlay> overlays,
                std::shared_ptr<const MarkupStickerImages> stickers) {
    MarkupComposite composite{
        std::move(bytes),    quarterTurns,
        flipHorizontal,      std::move(strokes),
        std::move(overlays), stickers ? stickers->images() : QHash<QString, QImage>{}};
    // QCoro tasks start eagerly, so the stickers are collected above on the caller's thread before
    // anything suspends. A null sticker pointer counts as no stickers.
    QCoro::Task<Result<QByteArray>> compositing = compositeMarkup(std::move(composite));
    const Result<QByteArray> result = co_await compositing;
    co_return result;
}

QCoro::Task<Result<QByteArray>> compositeMarkup(MarkupComposite composite) {
    try {
        // The closure owns the composite, so the work does not depend on this coroutine's frame
        // for its input.
        std::function<QByteArray()> work = [composite = std::move(composite)] {
            return ImageMarkupCompositor::render(composite);
        };
        QCoro::Task<QByteArray> rendering = runInBackground(std::move(work));
        const QByteArray png = co_await rendering;
        if (!png.isEmpty()) {
            co_return Success<QByteArray>{png};
        }
        devLogAs<ImageMarkupCompositor>(QStringLiteral("composite produced no bytes"));
        co_return Failure{QStringLiteral("Could not render the markup")};
    } catch (const std::exception& error) {
        const QString text = QString::fromUtf8(error.what());
        devLogAs<ImageMarkupCompositor>(QStringLiteral("Markup composite failed: ") + text);
        co_return Failure{text, std::current_exception()};
    }
}
