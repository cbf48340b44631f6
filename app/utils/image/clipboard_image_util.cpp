/*
 * Reads a picture from the clipboard by trying copied files first, then raw image data, and passes
 * the first usable bytes through one normalizing step that yields PNG, JPEG or GIF. Files are
 * labelled by their extension, raw data by its signature. Clipboard access stays on the calling
 * thread, while transcoding to PNG runs in the background. Writing goes the other way and offers
 * both the decoded picture and the given bytes.
 */
#include "utils/image/clipboard_image_util.h"

#include "core/logging/dev_log.h"
#include "utils/background/background_task.h"

#include <QBuffer>
#include <QClipboard>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QMimeData>
#include <QUrl>

#include <stdexcept>

namespace {

const QString kClipboardImageUtilLogName = QStringLiteral("ClipboardImageUtil");

const QStringList kFileExtensions = {QStringLiteral("png"),  QStringLiteral("jpg"),
                                     QStringLiteral("jpeg"), QStringLiteral("gif"),
                                     QStringLiteral("webp"), QStringLiteral("bmp")};

// Raw image types, most specific first; other "image/" types follow them.
const QStringList kRawImageTypes = {QStringLiteral("image/png"), QStringLiteral("image/jpeg"),
                                    QStringLiteral("image/gif"), QStringLiteral("image/webp"),
                                    QStringLiteral("image/bmp")};

QString extensionOfClipboardImageUtil(const QString& path) {
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : path.mid(dot + 1).toLower();
}

// Tries the preferred types in order, then other "image/" types the clipboard lists, and last the
// image object, which is encoded as PNG. Returns empty bytes when none of these gives data.
QByteArray rawImageData(const QMimeData* mime) {
    if (!mime) {
        return {};
    }
    QStringList types = kRawImageTypes;
    for (const QString& format : mime->formats()) {
        if (format.startsWith(QLatin1String("image/")) && !types.contains(format)) {
            types << format;
        }
    }
    for (const QString& type : std::as_const(types)) {
        if (mime->hasFormat(type)) {
            const QByteArray data = mime->data(type);
            // A type can be announced and still deliver nothing, so an empty answer moves on to
            // the next type.
            if (!data.isEmpty()) {
                return data;
            }
        }
    }
    // A picture the platform offers only as an image object.
    if (mime->hasImage()) {
        const QImage image = qvariant_cast<QImage>(mime->imageData());
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (!image.isNull() && image.save(&buffer, "PNG")) {
            return png;
        }
    }
    return {};
}

// PNG, JPEG and GIF bytes pass through untouched, which also keeps a GIF's animation. Other
// formats, such as WebP and BMP, are decoded and written as PNG.
QCoro::Task<Result<std::optional<PastedImage>>> normalizeToUploadable(QByteArray bytes,
                                                                      QString extension) {
    if (extension == QLatin1String("jpeg")) {
        extension = QStringLiteral("jpg");
    }
    if (extension == QLatin1String("png") || extension == QLatin1String("jpg") ||
        extension == QLatin1String("gif")) {
        co_return Success<std::optional<PastedImage>>{PastedImage{bytes, extension}};
    }
    // The bytes are captured by value, so the background work doesn't depend on the coroutine's
    // own copy. An empty result stands for a failed decode or a failed encode.
    auto transcode = runInBackground<QByteArray>([bytes] {
        QByteArray source = bytes;
        QBuffer input(&source);
        input.open(QIODevice::ReadOnly);
        QImageReader reader(&input);
        const QImage image = reader.read();
        QByteArray png;
        if (image.isNull()) {
            return png;
        }
        QBuffer output(&png);
        output.open(QIODevice::WriteOnly);
        if (!image.save(&output, "PNG")) {
            png.clear();
        }
        return png;
    });
    const QByteArray png = co_await transcode;
    if (png.isEmpty()) {
        devLog(QStringLiteral("Failed to transcode clipboard image (%1) to PNG").arg(extension),
               kClipboardImageUtilLogName);
        co_return Failure{QStringLiteral("Unsupported clipboard image format")};
    }
    co_return Success<std::optional<PastedImage>>{PastedImage{png, QStringLiteral("png")}};
}

} // namespace

QString ClipboardImageUtil::detectImageExtension(const QByteArray& bytes) {
    // The checks below index up to the fourth byte, so shorter input gets the default here.
    if (bytes.size() < 4) {
        return QStringLiteral("png");
    }
    const auto at = [&bytes](int i) { return static_cast<uchar>(bytes[i]); };
    if (at(0) == 0x89 && at(1) == 0x50 && at(2) == 0x4E && at(3) == 0x47) {
        return QStringLiteral("png");
    }
    if (at(0) == 0xFF && at(1) == 0xD8 && at(2) == 0xFF) {
        return QStringLiteral("jpg");
    }
    if (bytes.startsWith("GIF8")) {
        return QStringLiteral("gif");
    }
    // A RIFF file starts with a four-byte tag and a four-byte length, so the "WEBP" mark sits at
    // bytes 8 to 11. Another RIFF type, such as WAV, falls through to the default.
    if (bytes.size() >= 12 && bytes.startsWith("RIFF") && bytes.mid(8, 4) == "WEBP") {
        return QStringLiteral("webp");
    }
    if (bytes.startsWith("BM")) {
        return QStringLiteral("bmp");
    }
    return QStringLiteral("png");
}

QCoro::Task<Result<std::optional<PastedImage>>> ClipboardImageUtil::readImage() {
    try {
        // The clipboard owns this object and may replace it when its content changes. It is
        // therefore read only before the first co_await, and what is needed later is copied out.
        const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
        QStringList paths;
        if (mime && mime->hasUrls()) {
            for (const QUrl& url : mime->urls()) {
                if (url.isLocalFile()) {
                    paths << url.toLocalFile();
                }
            }
        }
        for (const QString& path : std::as_const(paths)) {
            const QString extension = extensionOfClipboardImageUtil(path);
            // A copied document or folder is skipped rather than treated as an error, so a picture
            // later in the list can still be used.
            if (!kFileExtensions.contains(extension) || !QFileInfo(path).isFile()) {
                continue;
            }
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly)) {
                throw std::runtime_error(file.errorString().toStdString());
            }
            const QByteArray bytes = file.readAll();
            // The first picture file with content decides the result, even if it can't be
            // transcoded. An empty file lets the search go on.
            if (!bytes.isEmpty()) {
                auto normalized = normalizeToUploadable(bytes, extension);
                co_return co_await normalized;
            }
        }
        const QByteArray raw = rawImageData(mime);
        if (!raw.isEmpty()) {
            auto normalized = normalizeToUploadable(raw, detectImageExtension(raw));
            co_return co_await normalized;
        }
        co_return Success<std::optional<PastedImage>>{std::nullopt};
    } catch (const std::exception& e) {
        // Covers a file that can't be opened as well as exceptions thrown while the transcoding is
        // awaited.
        devLog(QStringLiteral("Failed to read image from clipboard: ") +
                   QString::fromUtf8(e.what()),
               kClipboardImageUtilLogName);
        co_return Failure{QStringLiteral("Failed to read clipboard: ") +
                              QString::fromUtf8(e.what()),
                          std::current_exception()};
    }
}

Result<> ClipboardImageUtil::writeImage(const QByteArray& bytes) {
    // Decoding first means that bytes which are no picture leave the current clipboard content in
    // place.
    const QImage image = QImage::fromData(bytes);
    if (image.isNull()) {
        const QString error = QStringLiteral("the bytes are not a picture");
        devLog(QStringLiteral("Failed to write image to clipboard: ") + error,
               kClipboardImageUtilLogName);
        return Failure{QStringLiteral("Failed to copy image: ") + error};
    }
    auto* mime = new QMimeData;
    mime->setImageData(image);
    const QString extension = detectImageExtension(bytes);
    // The registered type is "image/jpeg", so "jpg" can't simply be appended to "image/".
    const QString type = extension == QLatin1String("jpg") ? QStringLiteral("image/jpeg")
                                                           : QStringLiteral("image/") + extension;
    mime->setData(type, bytes);
    // The clipboard takes ownership of the object, so it must not be deleted here.
    QGuiApplication::clipboard()->setMimeData(mime);
    return Success<>{};
}

// The millisecond stamp goes only into the file name: "PNG" may give "image_1700000000000.png"
// with the display name "image.png".
PastedImageNaming ClipboardImageUtil::buildPastedImageNaming(const QString& extension) {
    const QString e = extension.toLower();
    return {QStringLiteral("image_%1.%2").arg(QDateTime::currentMSecsSinceEpoch()).arg(e),
            QStringLiteral("image.") + e};
}
