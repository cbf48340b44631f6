/*
 * Wraps the system picture picker in a Result, so that callers handle cancelling, success and
 * errors without catching anything from the pick. The list holds at most one file, as the picker
 * is asked for a single image.
 */
#include "features/company/presentation/company_logo/pick_gallery_images_use_case.h"

#include "core/logging/dev_log.h"
#include "core/network/exception_handler.h"
#include "utils/image/image_pick_util.h"

#include <QFileInfo>

const Provider<std::shared_ptr<PickGalleryImagesUseCase>> pickGalleryImagesUseCaseProvider(
    [](Ref&) { return std::make_shared<PickGalleryImagesUseCase>(); },
    {.name = "pickGalleryImagesUseCase"});

QCoro::Task<Result<QList<PickedFile>>> PickGalleryImagesUseCase::call() {
    try {
        auto task = ImagePickUtil::pickSingleImage();
        const std::optional<QString> path = co_await std::move(task);
        if (!path) {
            co_return Success<QList<PickedFile>>{{}};
        }
        // Name and size are read from the path; the content is not opened.
        const QFileInfo info(*path);
        co_return Success<QList<PickedFile>>{{PickedFile{*path, info.fileName(), info.size()}}};
    } catch (...) {
        devLog(QStringLiteral("Gallery pick failed"), QStringLiteral("PickGalleryImagesUseCase"));
        // std::current_exception gives the exception only while it is being handled, so the
        // conversion belongs inside this block.
        co_return Failure{ExceptionHandler::handleException(std::current_exception())};
    }
}
