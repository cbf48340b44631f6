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

// Attachment files: streamed to disk with resumption, or fetched whole into memory.
class AttachmentRepository {
public:
    using ProgressCallback = std::function<void(std::int64_t stored, std::int64_t total)>;

    virtual ~AttachmentRepository() = default;

    // Cancelling `cancelSignal` stops the transfer (and a back-off wait) at once; what
    // was stored stays for a later resume.
    virtual QCoro::Task<Result<>> downloadFileTo(QString fileUrl, QString targetPath,
                                                 std::shared_ptr<CancelToken> cancelSignal,
                                                 ProgressCallback onProgress) = 0;
    virtual std::optional<double> partialDownloadProgress(const QString& targetPath) = 0;
    virtual void discardPartialDownload(const QString& targetPath) = 0;
    virtual QCoro::Task<Result<QByteArray>> downloadFileBytes(QString fileUrl) = 0;
};
