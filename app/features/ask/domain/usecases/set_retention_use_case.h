/*
 * Sets the retention days for one slug through the shared repository.
 */
#pragma once

#include "features/ask/domain/repositories/cleanup_repository.h"

#include <memory>

namespace ask {

class SetRetentionUseCase {
public:
    explicit SetRetentionUseCase(std::shared_ptr<CleanupRepository> repository)
        : repository_(std::move(repository)) {}

    QCoro::Task<Result<bool>> call(QString slug, int retentionDays) {
        // The repository expects the days first and the slug second, the reverse of call.
        QCoro::Task<Result<bool>> request = repository_->setRetention(retentionDays, slug);
        co_return co_await request;
    }

private:
    std::shared_ptr<CleanupRepository> repository_;
};

} // namespace ask
