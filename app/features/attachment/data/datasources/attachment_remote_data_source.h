#pragma once

#include "core/types/result.h"

#include <QByteArray>
#include <QCoroTask>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class CancelToken;

// Bytes stored so far (bytes kept from an earlier attempt included) and the expected
// complete length, -1 when unknown.
using DownloadProgressCallback = std::function<void(std::int64_t stored, std::int64_t total)>;

// Fetches attachment files: streamed to a target path with resumption, or whole into memory.
class AttachmentRemoteDataSource {
public:
    virtual ~AttachmentRemoteDataSource() = default;

    virtual QCoro::Task<Result<>> downloadFileTo(std::shared_ptr<CancelToken> cancelToken,
                                                 QString fileUrl,
                                                 DownloadProgressCallback onProgress,
                                                 QString targetPath) = 0;
    // The stored fraction (0.0 to 1.0) of a partial file; nothing when nothing is stored.
    virtual std::optional<double> partialDownloadProgress(const QString& targetPath) = 0;
    // Deletes the partial file and its side file.
    virtual void discardPartialDownload(const QString& targetPath) = 0;
    virtual QCoro::Task<Result<QByteArray>> downloadFileBytes(QString fileUrl) = 0;
};
