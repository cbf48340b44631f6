#pragma once

#include "core/types/result.h"
#include "utils/files/file_picker.h"

#include <QCoroTask>
#include <QList>

#include <memory>
#include <optional>

class ImagePicker;

// The four ways a feature asks the user for files. Each turns a cancelled dialog into an
// empty success and a platform error into a Failure with ExceptionHandler's message;
// none uploads anything. Pictures come at quality 85, at most 1920 × 1920.
class PickFilesUseCase {
public:
    virtual ~PickFilesUseCase() = default;
    // Any file type, several files; entries without a local path are skipped.
    virtual QCoro::Task<Result<QList<PickedFile>>> call();
};

class PickGalleryImagesUseCase {
public:
    explicit PickGalleryImagesUseCase(std::shared_ptr<ImagePicker> picker);
    virtual ~PickGalleryImagesUseCase() = default;
    // Several pictures in the picker's order; a size the picker does not report is read
    // from disk.
    virtual QCoro::Task<Result<QList<PickedFile>>> call();

private:
    std::shared_ptr<ImagePicker> picker_;
};

class PickSingleGalleryImageUseCase {
public:
    explicit PickSingleGalleryImageUseCase(std::shared_ptr<ImagePicker> picker);
    virtual ~PickSingleGalleryImageUseCase() = default;
    virtual QCoro::Task<Result<std::optional<PickedFile>>> call();

private:
    std::shared_ptr<ImagePicker> picker_;
};

class PickCameraImageUseCase {
public:
    explicit PickCameraImageUseCase(std::shared_ptr<ImagePicker> picker);
    virtual ~PickCameraImageUseCase() = default;
    virtual QCoro::Task<Result<std::optional<PickedFile>>> call();

private:
    std::shared_ptr<ImagePicker> picker_;
};
