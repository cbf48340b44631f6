/*
 * Moves the request into the repository's createCoreMemory and returns its task, with no checks on
 * the request's contents along the way.
 */
#pragma once

#include "features/conversation/domain/repositories/core_memory_repository.h"

#include <memory>

class CreateCoreMemoryUseCase {
public:
    explicit CreateCoreMemoryUseCase(std::shared_ptr<CoreMemoryRepository> repository)
        : repository_(std::move(repository)) {}

    QCoro::Task<Result<CoreMemoryModel>> call(CreateCoreMemoryRequest request) const {
        return repository_->createCoreMemory(std::move(request));
    }

private:
    std::shared_ptr<CoreMemoryRepository> repository_;
};
