#include "features/attachment/data/repositories/attachment_repository_impl.h"

#include "base_repositories/api/cancel_token.h"
#include "features/attachment/data/datasources/attachment_remote_data_source.h"

AttachmentRepositoryImpl::AttachmentRepositoryImpl(
    std::shared_ptr<AttachmentRemoteDataSource> remote)
    : remote_(std::move(remote)) {
}

QCoro::Task<Result<>>
AttachmentRepositoryImpl::downloadFileTo(QString fileUrl, QString targetPath,
                                         std::shared_ptr<CancelToken> cancelSignal,
                                         ProgressCallback onProgress) {
    // Keep the data source alive for the whole transfer.
    const std::shared_ptr<AttachmentRemoteDataSource> remote = remote_;
    co_return co_await remote->downloadFileTo(std::move(cancelSignal), std::move(fileUrl),
                                              std::move(onProgress), std::move(targetPath));
}

std::optional<double> AttachmentRepositoryImpl::partialDownloadProgress(const QString& targetPath) {
    return remote_->partialDownloadProgress(targetPath);
}

void AttachmentRepositoryImpl::discardPartialDownload(const QString& targetPath) {
    remote_->discardPartialDownload(targetPath);
}

QCoro::Task<Result<QByteArray>> AttachmentRepositoryImpl::downloadFileBytes(QString fileUrl) {
    const std::shared_ptr<AttachmentRemoteDataSource> remote = remote_;
    co_return co_await remote->downloadFileBytes(std::move(fileUrl));
}
