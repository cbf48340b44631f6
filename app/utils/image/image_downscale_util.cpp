/*
 * Replaces a large JPEG or PNG by a smaller temporary file, in two background steps with the
 * decisions between them made in the coroutine. The first step reads, scales and encodes in
 * memory, and the second prepares the private folder and writes the result. Both steps hand errors
 * and log lines back as values, which the coroutine then logs. The sweep flag and the name counter
 * belong to the instance and are touched only between the steps, not inside the background work.
 */
#include "utils/image/image_downscale_util.h"

#include "shared/data_directories.h"

#include "core/logging/dev_log.h"
#include "utils/background/background_task.h"
#include "utils/files/private_folder.h"
#include "utils/image/jpeg_exif.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QStandardPaths>

#include <algorithm>
#include <chrono>
#include <stdexcept>

namespace {

const QString kDownscaleLog = QStringLiteral("ImageDownscaleUtil");

// An error travels as text and is thrown again by the coroutine. An empty text means the step
// succeeded.
struct ReadOutcome {
    ImageDownscaleUtil::Resized resized;
    QString error;
};

struct WriteOutcome {
    QStringList notes;
    QString error;
};

std::int64_t nowMicros() {
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

// Deletes "resized_*" files of earlier runs that are a day old or older.
void sweepStaleTempFiles(const QString& folder, QStringList& notes) {
    const QDateTime cutoff =
        QDateTime::currentDateTimeUtc().addSecs(-ImageDownscaleUtil::kStaleTempSeconds);
    const QFileInfoList entries =
        QDir(folder).entryInfoList({QStringLiteral("resized_*")}, QDir::Files | QDir::Hidden);
    for (const QFileInfo& entry : entries) {
        // Files that fail the ownership check and files newer than the cutoff are left alone,
        // since a recent one may still be waiting for its upload.
        if (!PrivateFolder::isOwnFile(entry.absoluteFilePath()) ||
            entry.lastModified().toUTC() > cutoff) {
            continue;
        }
        // One failed removal ends the sweep with a single note. It isn't reported as an error, so
        // the new picture is still written.
        if (!QFile::remove(entry.absoluteFilePath())) {
            notes << QStringLiteral("stale temp sweep failed");
            return;
        }
    }
}

QByteArray encode(const QImage& image, const QString& extension) {
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    const bool png = extension == QLatin1String("png");
    QImageWriter writer(&buffer, png ? "png" : "jpeg");
    if (!png) {
        writer.setQuality(ImageDownscaleUtil::kJpegQuality);
    }
    // JPEG has no alpha channel, so the pixels are reduced to three channels first. The quality
    // setting applies to JPEG alone, as PNG is lossless.
    const QImage pixels = png ? image : image.convertToFormat(QImage::Format_RGB888);
    if (!writer.write(pixels)) {
        throw std::runtime_error(("encode failed: " + writer.errorString()).toStdString());
    }
    return out;
}

} // namespace

ImageDownscaleUtil& ImageDownscaleUtil::instance() {
    static ImageDownscaleUtil shared;
    return shared;
}

QCoro::Task<DownscaledImage> ImageDownscaleUtil::forUpload(QString path, qint64 size) {
    return instance().downscale(std::move(path), size);
}

ImageDownscaleUtil::ImageDownscaleUtil(QString tempFolder) : tempFolder_(std::move(tempFolder)) {
}

QString ImageDownscaleUtil::defaultFolder() {
    const QString temporary = appTemporaryDirectory();
    return temporary.isEmpty() ? QString() : temporary + QStringLiteral("/resized_images");
}

QString ImageDownscaleUtil::extensionOf(const QString& path) {
    // Cutting at the last separator first keeps a dot in a folder name out of the result:
    // "/pics.old/photo" gives "" and not "old/photo".
    const qsizetype separator =
        std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    const QString name = path.mid(separator + 1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot + 1).toLower();
}

ImageDownscaleUtil::Resized ImageDownscaleUtil::resizeToLongEdge(const QByteArray& bytes,
                                                                 const QString& extension) {
    Resized result;
    QByteArray source = bytes;
    QBuffer buffer(&source);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    // The size comes from the header, so a picture that is already small enough is turned down
    // without decoding its pixels.
    const QSize stored = reader.size();
    if (!stored.isValid()) {
        throw std::runtime_error(
            ("cannot read the picture's size: " + reader.errorString()).toStdString());
    }
    // The EXIF orientation is applied to the pixels, so sizes are upright ones.
    const bool swapsSides = reader.transformation() & QImageIOHandler::TransformationRotate90;
    const QSize upright = swapsSides ? stored.transposed() : stored;
    const bool landscape = upright.width() >= upright.height();
    const int longEdge = landscape ? upright.width() : upright.height();
    if (longEdge <= kMaxLongEdge) {
        return result;
    }
    // The short edge follows the same factor. An upright 3000 x 4000 picture has the factor 0.48
    // and becomes 1440 x 1920. For 10000 x 2 the height would round to 0, so it is held at 1.
    const double scale = double(kMaxLongEdge) / longEdge;
    const QSize target = landscape
                             ? QSize(kMaxLongEdge, std::max(1, qRound(upright.height() * scale)))
                             : QSize(std::max(1, qRound(upright.width() * scale)), kMaxLongEdge);
    // The reader scales before it applies the orientation, so the target is given in stored order:
    // an upright 1440 x 1920 is requested as 1920 x 1440 when the sides swap.
    reader.setScaledSize(swapsSides ? target.transposed() : target);
    QImage image = reader.read();
    if (image.isNull()) {
        result.notes << QStringLiteral("engine returned no pixels; keeping original");
        return result;
    }
    // Opaque pictures stay three-channel: an unused alpha would only add bytes.
    image = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_RGBA8888
                                                          : QImage::Format_RGB888);

    std::optional<QByteArray> exif;
    if (extension != QLatin1String("png")) {
        try {
            if (const std::optional<QByteArray> found = JpegExif::extract(bytes)) {
                // The pixels are upright by now. Keeping the orientation tag would make viewers
                // turn the picture a second time.
                exif = JpegExif::withoutOrientation(*found);
            }
        } catch (const std::exception& e) {
            // Unreadable metadata costs only the metadata: the scaled picture is still used,
            // without EXIF.
            result.notes << QStringLiteral("exif read failed: ") + QString::fromUtf8(e.what());
        }
    }
    QByteArray encoded = encode(image, extension);
    // Frees the decoded pixels before the metadata insertion builds another copy of the encoded
    // file.
    image = QImage();
    if (exif) {
        encoded = JpegExif::insert(encoded, *exif);
    }
    // Compared after the EXIF went back in, so the sizes are those of complete files. An equal or
    // larger result leaves the bytes unset, which the caller reads as "keep the original".
    if (encoded.size() < bytes.size()) {
        result.bytes = std::move(encoded);
    }
    return result;
}

QCoro::Task<DownscaledImage> ImageDownscaleUtil::downscale(QString path, qint64 size) {
    const DownscaledImage original{path, size, false};
    const QString extension = extensionOf(path);
    // Other formats return before any file access.
    if (extension != QLatin1String("jpg") && extension != QLatin1String("jpeg") &&
        extension != QLatin1String("png")) {
        co_return original;
    }
    try {
        // The lambda captures copies and not the instance, and it catches exceptions itself so
        // that they arrive in the outcome.
        auto read = runInBackground<ReadOutcome>([path, extension] {
            ReadOutcome outcome;
            try {
                QFile file(path);
                if (!file.open(QIODevice::ReadOnly)) {
                    throw std::runtime_error(file.errorString().toStdString());
                }
                const QByteArray bytes = file.readAll();
                file.close();
                outcome.resized = resizeToLongEdge(bytes, extension);
            } catch (const std::exception& e) {
                outcome.error = QString::fromUtf8(e.what());
            }
            return outcome;
        });
        ReadOutcome outcome = co_await read;
        for (const QString& note : std::as_const(outcome.resized.notes)) {
            devLog(note, kDownscaleLog);
        }
        if (!outcome.error.isEmpty()) {
            throw std::runtime_error(outcome.error.toStdString());
        }
        if (!outcome.resized.bytes) {
            co_return original;
        }

        const QString folder = tempFolder_.isEmpty() ? defaultFolder() : tempFolder_;
        if (folder.isEmpty()) {
            // No private folder to write into: the original goes up instead.
            co_return original;
        }
        // The flag is set before the write is awaited, so a second call that starts meanwhile
        // doesn't sweep again. The sweep runs at most once per instance.
        const bool sweep = !sweptTempFolder_;
        sweptTempFolder_ = true;
        // The counter separates names made within the same microsecond by this instance.
        const QString target = QDir(folder).filePath(
            QStringLiteral("resized_%1_%2.%3").arg(nowMicros()).arg(counter_++).arg(extension));
        const QByteArray bytes = *outcome.resized.bytes;
        auto write = runInBackground<WriteOutcome>([folder, sweep, target, bytes] {
            WriteOutcome written;
            // The user's pictures: never in a folder another user can read or has planted.
            if (const std::optional<QString> refused = PrivateFolder::ensure(folder)) {
                written.error = *refused;
                return written;
            }
            if (sweep) {
                sweepStaleTempFiles(folder, written.notes);
            }
            QFile file(target);
            // NewOnly makes the open fail if the name already exists instead of overwriting it,
            // and the permissions limit the file to its owner from the start.
            if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                           QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
                written.error = file.errorString();
            } else if (file.write(bytes) != bytes.size() || !file.flush()) {
                written.error = file.errorString();
                file.remove();
            }
            return written;
        });
        const WriteOutcome written = co_await write;
        for (const QString& note : written.notes) {
            devLog(note, kDownscaleLog);
        }
        if (!written.error.isEmpty()) {
            throw std::runtime_error(written.error.toStdString());
        }
        devLog(QStringLiteral("downscaled %1: %2 B -> %3 B").arg(path).arg(size).arg(bytes.size()),
               kDownscaleLog);
        co_return DownscaledImage{target, bytes.size(), true};
    } catch (const std::exception& e) {
        devLog(QStringLiteral("downscale failed for %1: %2").arg(path, QString::fromUtf8(e.what())),
               kDownscaleLog);
    }
    // Reached after a caught exception. The path and size are the ones the caller passed in.
    co_return original;
}
