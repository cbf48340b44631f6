#pragma once

#include "base_repositories/api/base_api_repo.h"
#include "features/attachment/data/datasources/attachment_remote_data_source.h"

#include <stdexcept>

// An attempt that ended before the expected length; always tried again.
class IncompleteDownloadError : public std::runtime_error {
public:
    IncompleteDownloadError() : std::runtime_error("Incomplete download") {}
};

// Attachment files over the application's HTTP client (its headers and interceptors apply).
//
// The streamed way writes to the target path and keeps, beside it, a side file
// "<target>.etag" of two lines: the reply's entity tag as received and the expected
// complete length (or an empty line). A later attempt resumes from the stored length with
// "Range" and "If-Range"; a partial file without a usable tag starts again from byte 0.
// Breaks that store no new bytes are retried at most three times in a row, after 2, 4
// and 6 s (ended at once by a cancel). A failed or short disk write fails the download
// without a retry; what was stored stays.
class AttachmentRemoteDataSourceImpl : public AttachmentRemoteDataSource, public BaseAPIRepo {
public:
    static constexpr char logName[] = "AttachmentRemoteDataSource";
    static constexpr char emptyBodyMessage[] = "Empty response body";
    static constexpr char sideFileSuffix[] = ".etag";
    static constexpr int maxRetriesWithoutProgress = 3;
    static constexpr std::int64_t retryStepMs = 2000;

    explicit AttachmentRemoteDataSourceImpl(BaseAPIService& service);

    QCoro::Task<Result<>> downloadFileTo(std::shared_ptr<CancelToken> cancelToken, QString fileUrl,
                                         DownloadProgressCallback onProgress,
                                         QString targetPath) override;
    std::optional<double> partialDownloadProgress(const QString& targetPath) override;
    void discardPartialDownload(const QString& targetPath) override;
    QCoro::Task<Result<QByteArray>> downloadFileBytes(QString fileUrl) override;

    // Whether a failed attempt may be tried again.
    static bool isTransient(std::exception_ptr error);

private:
    struct Validator {
        QString etag;
        std::optional<std::int64_t> total;
    };
    static Validator readValidator(const QString& targetPath);
    static std::int64_t partialLength(const QString& targetPath);

    QCoro::Task<void> downloadOnce(std::shared_ptr<CancelToken> cancelToken, QString fileUrl,
                                   DownloadProgressCallback onProgress, QString targetPath);
};
