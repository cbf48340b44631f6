/*
 * Runs validation, the metadata read and the upload in sequence through one repository, awaiting
 * each step before the next starts and stopping at the first failure. A validation failure passes
 * through unchanged and a metadata failure gains a text prefix. Exceptions become a failure result
 * too, so a caller handles one kind of outcome.
 */
#include "features/file_upload/domain/usecases/upload_file_use_case.h"

#include "core/logging/dev_log.h"
#include "core/network/exception_handler.h"

UploadFileUseCase::UploadFileUseCase(std::shared_ptr<FileUploadRepository> repository)
    : repository_(std::move(repository)) {
}

QCoro::Task<Result<UploadedFile>> UploadFileUseCase::call(Params params) {
    // The coroutine holds its own reference, so the repository stays alive across the awaits even
    // if this object goes away.
    const std::shared_ptr<FileUploadRepository> repository = repository_;
    try {
        auto validate = repository->validateFile(params.filePath);
        const Result<bool> valid = co_await std::move(validate);
        if (const Failure* failure = valid.failure()) {
            co_return *failure;
        }
        auto readMetadata = repository->getFileMetadata(params.filePath);
        const Result<QVariantMap> metadata = co_await std::move(readMetadata);
        if (const Failure* failure = metadata.failure()) {
            co_return Failure{QStringLiteral("Failed to get file information: ") + failure->message,
                              failure->exception};
        }
        auto upload = repository->uploadFile(params.fileName, params.filePath, params.onProgress,
                                             params.payload, params.typeOverride);
        const Result<UploadedFile> uploaded = co_await std::move(upload);
        co_return uploaded;
    } catch (...) {
        devLogAs<UploadFileUseCase>(QStringLiteral("Failed to upload file"));
        co_return Failure{ExceptionHandler::handleException(std::current_exception()),
                          std::current_exception()};
    }
}
