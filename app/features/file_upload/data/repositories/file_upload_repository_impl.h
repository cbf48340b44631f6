#pragma once

#include "features/file_upload/domain/repositories/file_upload_repository.h"

#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>

class TimeSource;
class TolvikUploader;

// Uploads through TolvikUploader: at most five attempts, the later ones after jittered
// waits on the TimeSource (250-500 ms, 0.5-1 s, 1-2 s, 2-4 s), only for transient failures.
class FileUploadRepositoryImpl final : public FileUploadRepository {
public:
    static constexpr char logName[] = "FileUploadRepository";
    static constexpr int kMaxAttempts = 5;
    static constexpr qint64 kMaxFileBytes = 209715200;
    // The validation read's chunk: the whole file is never in memory.
    static constexpr qint64 kReadChunkBytes = 1 << 20;

    // A whole number from 0 to `max` inclusive; default a fresh unseeded draw each time.
    using RandomDraw = std::function<std::int64_t(std::int64_t max)>;

    FileUploadRepositoryImpl(std::shared_ptr<TolvikUploader> uploader, TimeSource& time,
                             RandomDraw random = {});

    QCoro::Task<Result<UploadedFile>> uploadFile(QString fileName, QString filePath,
                                                 Progress onProgress,
                                                 std::optional<QJsonObject> payload,
                                                 std::optional<FileUploadType> type) override;
    QCoro::Task<Result<bool>> validateFile(QString filePath) override;
    QCoro::Task<Result<QVariantMap>> getFileMetadata(QString filePath) override;

    // The 75 extensions an upload may have, in the order the refusal lists them.
    static const QStringList& allowedExtensions();
    // The wait before attempt `attempt` (1 to 4): half of min(500 ms × 2^(attempt-1), 8 s)
    // plus a draw from 0 to that half.
    static std::int64_t retryWaitMs(int attempt, const RandomDraw& random);

private:
    std::shared_ptr<TolvikUploader> uploader_;
    TimeSource& time_;
    RandomDraw random_;
};
