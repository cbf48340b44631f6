/*
 * Hands the id to the repository's deleteCoreMemory without checking it and returns that task,
 * whose result carries a string on success.
 */
#pragma once

#include "features/conversation/domain/repositories/core_memory_repository.h"

#include <memory>

class DeleteCoreMemoryUseCase {
public:
    explicit DeleteCoreMemoryUseCase(std::shared_ptr<CoreMemoryRepository> repository)
        : repository_(std::move(repository)) {}

    QCoro::Task<Result<QString>> call(QString id) const {
        return repository_->deleteCoreMemory(std::move(id));
    }

private:
    std::shared_ptr<CoreMemoryRepository> repository_;
};
