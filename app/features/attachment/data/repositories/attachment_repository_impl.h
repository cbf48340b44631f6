#pragma once

#include "features/attachment/domain/repositories/attachment_repository.h"

class AttachmentRemoteDataSource;

class AttachmentRepositoryImpl : public AttachmentRepository {
public:
    explicit AttachmentRepositoryImpl(std::shared_ptr<AttachmentRemoteDataSource> remote);

    QCoro::Task<Result<>> downloadFileTo(QString fileUrl, QString targetPath,
                                         std::shared_ptr<CancelToken> cancelSignal,
                                         ProgressCallback onProgress) override;
    std::optional<double> partialDownloadProgress(const QString& targetPath) override;
    void discardPartialDownload(const QString& targetPath) override;
    QCoro::Task<Result<QByteArray>> downloadFileBytes(QString fileUrl) override;

private:
    std::shared_ptr<AttachmentRemoteDataSource> remote_;
};
