/*
 * Passes a file address to the attachment repository and hands its result back unchanged, failures
 * included.
 */
#pragma once

#include "features/attachment/domain/repositories/attachment_repository.h"

#include <memory>

// The whole file of an attachment address, in memory (single images).
class DownloadAttachmentBytesUseCase {
public:
    explicit DownloadAttachmentBytesUseCase(std::shared_ptr<AttachmentRepository> repository)
        : repository_(std::move(repository)) {}

    // The local copy lives in the coroutine frame and keeps the repository alive during the wait,
    // even if this object is destroyed meanwhile.
    QCoro::Task<Result<QByteArray>> call(QString fileUrl) const {
        const std::shared_ptr<AttachmentRepository> repository = repository_;
        co_return co_await repository->downloadFileBytes(std::move(fileUrl));
    }

private:
    std::shared_ptr<AttachmentRepository> repository_;
};
