/*
 * Passes the request straight to the shared CoreMemoryRepository and returns its task as it is, so
 * the list or failure a caller awaits is the repository's own.
 */
#pragma once

#include "features/conversation/domain/repositories/core_memory_repository.h"

#include <memory>

class GetPendingForcedCoreMemoriesUseCase {
public:
    explicit GetPendingForcedCoreMemoriesUseCase(std::shared_ptr<CoreMemoryRepository> repository)
        : repository_(std::move(repository)) {}

    QCoro::Task<Result<QList<CoreMemoryModel>>> call() const {
        return repository_->getPendingForcedMemories();
    }

private:
    std::shared_ptr<CoreMemoryRepository> repository_;
};
