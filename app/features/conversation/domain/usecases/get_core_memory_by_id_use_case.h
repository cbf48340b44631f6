/*
 * Looks up a single core memory by moving the id, unchecked, into the repository's
 * getCoreMemoryById and returning its task.
 */
#pragma once

#include "features/conversation/domain/repositories/core_memory_repository.h"

#include <memory>

class GetCoreMemoryByIdUseCase {
public:
    explicit GetCoreMemoryByIdUseCase(std::shared_ptr<CoreMemoryRepository> repository)
        : repository_(std::move(repository)) {}

    QCoro::Task<Result<CoreMemoryModel>> call(QString id) const {
        return repository_->getCoreMemoryById(std::move(id));
    }

private:
    std::shared_ptr<CoreMemoryRepository> repository_;
};
