/*
 * Hands the id as given to the shared CoreMemoryRepository and returns that task, whose result
 * carries no value, just success or a failure.
 */
#pragma once

#include "features/conversation/domain/repositories/core_memory_repository.h"

#include <memory>

class MarkCoreMemorySeenUseCase {
public:
    explicit MarkCoreMemorySeenUseCase(std::shared_ptr<CoreMemoryRepository> repository)
        : repository_(std::move(repository)) {}

    QCoro::Task<Result<void>> call(QString id) const {
        return repository_->markCoreMemorySeen(std::move(id));
    }

private:
    std::shared_ptr<CoreMemoryRepository> repository_;
};
