#pragma once

#include "features/file_upload/domain/repositories/file_upload_repository.h"

#include <memory>

// Checks a local file and uploads it: validation, then the metadata read, then the upload.
class UploadFileUseCase {
public:
    static constexpr char logName[] = "UploadFileUseCase";

    struct Params {
        QString filePath;
        QString fileName;
        FileUploadRepository::Progress onProgress;
        std::optional<QJsonObject> payload;
        std::optional<FileUploadType> typeOverride;
        // Accepted from callers; none of them affects the upload.
        std::optional<QJsonObject> metadata;
        std::optional<QString> message;
        std::optional<QString> conversationIdField;
    };

    explicit UploadFileUseCase(std::shared_ptr<FileUploadRepository> repository);
    virtual ~UploadFileUseCase() = default;

    virtual QCoro::Task<Result<UploadedFile>> call(Params params);

private:
    std::shared_ptr<FileUploadRepository> repository_;
};
