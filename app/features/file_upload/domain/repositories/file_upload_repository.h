#pragma once

#include "core/types/result.h"
#include "features/attachment/domain/entities/uploaded_file.h"
#include "features/file_upload/domain/entities/file_upload_type.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>

// The one upload service of the app: checks a local file and sends it to the upload
// server with retries of transient failures.
class FileUploadRepository {
public:
    // A fraction from 0 to 1.
    using Progress = std::function<void(double fraction)>;

    virtual ~FileUploadRepository() = default;

    // A Failure's message is an error key of the server-error table
    // ("upload_connection_error", "upload_file_type_blocked", "upload_file_missing"), the
    // server's own message or a fixed text.
    virtual QCoro::Task<Result<UploadedFile>> uploadFile(QString fileName, QString filePath,
                                                         Progress onProgress,
                                                         std::optional<QJsonObject> payload,
                                                         std::optional<FileUploadType> type) = 0;
    // Exists, allowed extension, at most 200 MiB, readable to the end.
    virtual QCoro::Task<Result<bool>> validateFile(QString filePath) = 0;
    // fileName, fileSize, extension, mimeType, fileType, formattedSize, lastModified and,
    // for images, isImage.
    virtual QCoro::Task<Result<QVariantMap>> getFileMetadata(QString filePath) = 0;
};
