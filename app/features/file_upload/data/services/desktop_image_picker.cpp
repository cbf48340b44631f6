/*
 * Turns a choice from the gallery dialog or the camera into pictures that fit a given box. Both
 * pick methods wait for a path and pass it to fit, which runs fitIntoBox as a background task. A
 * scaled copy replaces the original only once it is completely written; when an earlier step
 * fails, the original path comes back instead. A lifetime token taken before the first wait tells
 * a resumed pick whether the picker still exists.
 */
#include "features/file_upload/data/services/desktop_image_picker.h"

#include "core/logging/dev_log.h"
#include "shared/data_directories.h"
#include "utils/background/background_task.h"
#include "utils/image/camera_capture_launcher.h"
#include "utils/image/image_pick_util.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QSaveFile>

#include <stdexcept>

namespace {

// The format a scaled copy is written in: the original's where Qt writes it, else JPEG.
QByteArray outputFormatFor(const QString& path) {
    // "photo.PNG" gives "png" and "photo.bmp" gives "jpg". The result is also the suffix of the
    // new file, so name and content agree.
    const QString extension = QFileInfo(path).suffix().toLower();
    if (extension == QLatin1String("png") || extension == QLatin1String("webp")) {
        return extension.toLatin1();
    }
    return "jpg";
}

} // namespace

PickedImage DesktopImagePicker::fitIntoBox(const QString& path, int quality, int maxWidth,
                                           int maxHeight, const QString& folder,
                                           std::uint64_t serial) {
    // The size stays empty here, so whoever needs it must read it from disk.
    const PickedImage original{path, std::nullopt};
    QImageReader reader(path);
    // Applies the orientation stored in the file when read() decodes it, so the re-encoded copy
    // stays upright.
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    // A picture that already fits is handed back without being decoded, so it loses no quality. A
    // file whose size cannot be read also goes through untouched.
    if (!size.isValid() || (size.width() <= maxWidth && size.height() <= maxHeight) ||
        folder.isEmpty()) {
        return original;
    }
    QImage image = reader.read();
    if (image.isNull()) {
        return original;
    }
    // The shape is kept: 4000 × 3000 in a 1920 × 1920 box becomes 1920 × 1440.
    image = image.scaled(QSize(maxWidth, maxHeight), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    const QByteArray format = outputFormatFor(path);
    // The serial keeps two copies made in the same millisecond apart.
    const QString target = QDir(folder).filePath(QStringLiteral("picked_%1_%2.%3")
                                                     .arg(QDateTime::currentMSecsSinceEpoch())
                                                     .arg(serial)
                                                     .arg(QString::fromLatin1(format)));
    // The data goes to a temporary file until commit() renames it, so a write that breaks off
    // leaves no half picture under the target name.
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly)) {
        return original;
    }
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QImageWriter writer(&file, format);
    writer.setQuality(quality);
    if (!writer.write(image) || !file.commit()) {
        // A full disk or a refused folder: the original still uploads.
        return original;
    }
    // The size can be read only after commit(), because the target does not exist before. Its path
    // differs from the input, which is how fit recognises a scaled copy.
    return PickedImage{target, QFileInfo(target).size()};
}

QCoro::Task<PickedImage> DesktopImagePicker::fit(QString path, int quality, int maxWidth,
                                                 int maxHeight) {
    // Folder and serial are fetched before the task starts. The lambda then captures plain values
    // and does not touch this object from the background.
    const QString folder = appTemporaryDirectory();
    const std::uint64_t serial = serial_++;
    auto work = runInBackground<PickedImage>([path, quality, maxWidth, maxHeight, folder, serial] {
        return fitIntoBox(path, quality, maxWidth, maxHeight, folder, serial);
    });
    const PickedImage fitted = co_await std::move(work);
    if (fitted.path != path) {
        devLogAs<DesktopImagePicker>(
            QStringLiteral("scaled a picked picture to fit %1x%2").arg(maxWidth).arg(maxHeight));
    }
    co_return fitted;
}

QCoro::Task<QList<PickedImage>> DesktopImagePicker::pickMultiImage(int quality, int maxWidth,
                                                                   int maxHeight) {
    // Must be taken before the first co_await: afterwards this object may be gone, and the token
    // is what can still be asked.
    const LifetimeToken alive = lifetime_.token();
    auto pick = ImagePickUtil::pickMultipleImages();
    const QStringList paths = co_await std::move(pick);
    QList<PickedImage> images;
    for (const QString& path : paths) {
        if (!alive) {
            // Gone with its provider while the user chose or a picture was scaled: no pick.
            co_return QList<PickedImage>();
        }
        // Runs only after the check above, since fit reads serial_ of this object. Pictures are
        // scaled one after another, which keeps the order of the paths.
        auto fitted = fit(path, quality, maxWidth, maxHeight);
        const PickedImage image = co_await std::move(fitted);
        images << image;
    }
    co_return images;
}

QCoro::Task<std::optional<PickedImage>> DesktopImagePicker::pickImage(Source source, int quality,
                                                                      int maxWidth, int maxHeight) {
    const LifetimeToken alive = lifetime_.token();
    std::optional<QString> path;
    if (source == Source::gallery) {
        auto pick = ImagePickUtil::pickSingleImage();
        path = co_await std::move(pick);
    } else {
        auto capture = CameraCaptureLauncher::capture(QApplication::activeWindow());
        const Result<std::optional<PickedFile>> photo = co_await std::move(capture);
        if (const Failure* failure = photo.failure()) {
            // No camera here: the user reads why.
            throw ImageSourceUnavailable(failure->message.toStdString());
        }
        // A cancelled capture is a success without a file: path stays empty and the result below
        // is nothing.
        if (const std::optional<PickedFile> taken = photo.success()->data) {
            path = taken->path;
        }
    }
    if (!path || !alive) {
        co_return std::nullopt;
    }
    auto fitted = fit(*path, quality, maxWidth, maxHeight);
    const PickedImage image = co_await std::move(fitted);
    co_return image;
}
