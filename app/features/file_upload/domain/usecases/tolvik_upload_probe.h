#pragma once

#include "core/types/result.h"
#include "features/attachment/domain/entities/uploaded_file.h"
#include "features/file_upload/domain/entities/file_upload_type.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QString>

#include <memory>
#include <optional>

class UploadFileUseCase;

// One-off uploads (photos, logos, avatars, slips): the file's last path segment is its
// name, the type is fixed by the caller, and the outcome is logged.
class TolvikUploadProbe {
public:
    static constexpr char logName[] = "TolvikUploadProbe";

    explicit TolvikUploadProbe(std::shared_ptr<UploadFileUseCase> useCase);

    QCoro::Task<Result<UploadedFile>> run(QString filePath, FileUploadType type,
                                          std::optional<QJsonObject> payload = std::nullopt);

private:
    std::shared_ptr<UploadFileUseCase> useCase_;
};
