/*
 * Asks a picker for files and turns the answer into PickedFile entries with path, name and size.
 * The file dialog goes through FilePicker, pictures through the ImagePicker handed in. The two
 * single-picture classes share pickOne and differ only in source and log text. Exceptions from
 * picking or measuring are caught inside the coroutines, logged and returned as a Failure.
 */
#include "features/file_upload/domain/usecases/pick_media_use_cases.h"

#include "core/logging/dev_log.h"
#include "core/network/exception_handler.h"
#include "features/file_upload/domain/services/image_picker.h"

#include <QFileInfo>

namespace {

constexpr int kPickQuality = 85;
// Passed as both width and height, so it limits the longer side: 3000 × 4000 comes back as 1440 ×
// 1920.
constexpr int kPickMaxEdge = 1920;
const QString kPickMediaLog = QStringLiteral("PickMediaUseCase");

// "pictures/a.jpg" gives "a.jpg". Without a slash lastIndexOf returns -1, so the whole text is the
// name.
QString lastSegment(const QString& path) {
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

// Throws when the length cannot be read.
qint64 lengthOnDisk(const QString& path) {
    const QFileInfo info(path);
    // Needed because size() reports 0 for a missing file, which would pass for an empty picture.
    if (!info.isFile()) {
        throw std::runtime_error("The picked file cannot be read");
    }
    return info.size();
}

// The picker is taken by value, so the coroutine holds its own reference and the use case may go
// away while the dialog is open.
QCoro::Task<Result<std::optional<PickedFile>>>
pickOne(std::shared_ptr<ImagePicker> picker, ImagePicker::Source source, QString failureLog) {
    try {
        auto pick = picker->pickImage(source, kPickQuality, kPickMaxEdge, kPickMaxEdge);
        const std::optional<PickedImage> image = co_await std::move(pick);
        if (!image) {
            co_return Success<std::optional<PickedFile>>{std::nullopt};
        }
        // The size is read from disk even if the picker reported one. If that throws, the handlers
        // below turn it into a Failure.
        co_return Success<std::optional<PickedFile>>{
            PickedFile{image->path, lastSegment(image->path), lengthOnDisk(image->path)}};
    } catch (const ImageSourceUnavailable& unavailable) {
        devLog(failureLog, kPickMediaLog);
        // This handler must stand before the general one: it keeps the picker's own message, which
        // ExceptionHandler would otherwise replace.
        co_return Failure{QString::fromUtf8(unavailable.what()), std::current_exception()};
    } catch (...) {
        devLog(failureLog, kPickMediaLog);
        co_return Failure{ExceptionHandler::handleException(std::current_exception()),
                          std::current_exception()};
    }
}

} // namespace

QCoro::Task<Result<QList<PickedFile>>> PickFilesUseCase::call() {
    try {
        auto pick = FilePicker::instance().pickFiles();
        const QList<PickedFile> chosen = co_await std::move(pick);
        QList<PickedFile> files;
        for (const PickedFile& file : chosen) {
            if (!file.path.isEmpty()) {
                files << file;
            }
        }
        co_return Success<QList<PickedFile>>{files};
    } catch (...) {
        devLog(QStringLiteral("File pick failed"), kPickMediaLog);
        co_return Failure{ExceptionHandler::handleException(std::current_exception()),
                          std::current_exception()};
    }
}

PickGalleryImagesUseCase::PickGalleryImagesUseCase(std::shared_ptr<ImagePicker> picker)
    : picker_(std::move(picker)) {
}

QCoro::Task<Result<QList<PickedFile>>> PickGalleryImagesUseCase::call() {
    // A local reference keeps the picker alive across the wait, whatever happens to this object.
    const std::shared_ptr<ImagePicker> picker = picker_;
    try {
        auto pick = picker->pickMultiImage(kPickQuality, kPickMaxEdge, kPickMaxEdge);
        const QList<PickedImage> images = co_await std::move(pick);
        QList<PickedFile> files;
        for (const PickedImage& image : images) {
            // A scaled copy brings its size along, an original does not. One picture that cannot
            // be measured fails the whole pick; no partial list is returned.
            files << PickedFile{image.path, lastSegment(image.path),
                                image.size ? *image.size : lengthOnDisk(image.path)};
        }
        co_return Success<QList<PickedFile>>{files};
    } catch (...) {
        devLog(QStringLiteral("Gallery pick failed"), kPickMediaLog);
        co_return Failure{ExceptionHandler::handleException(std::current_exception()),
                          std::current_exception()};
    }
}

PickSingleGalleryImageUseCase::PickSingleGalleryImageUseCase(std::shared_ptr<ImagePicker> picker)
    : picker_(std::move(picker)) {
}

QCoro::Task<Result<std::optional<PickedFile>>> PickSingleGalleryImageUseCase::call() {
    // No try is needed around the wait, since pickOne already turns exceptions into a Failure.
    auto pick =
        pickOne(picker_, ImagePicker::Source::gallery, QStringLiteral("Gallery pick failed"));
    const Result<std::optional<PickedFile>> result = co_await std::move(pick);
    co_return result;
}

PickCameraImageUseCase::PickCameraImageUseCase(std::shared_ptr<ImagePicker> picker)
    : picker_(std::move(picker)) {
}

QCoro::Task<Result<std::optional<PickedFile>>> PickCameraImageUseCase::call() {
    auto pick = pickOne(picker_, ImagePicker::Source::camera, QStringLiteral("Camera pick failed"));
    const Result<std::optional<PickedFile>> result = co_await std::move(pick);
    co_return result;
}
