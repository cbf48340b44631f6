/*
 * Moves the id and the request into the shared CoreMemoryRepository and returns its task directly,
 * so the CoreMemoryModel or failure comes from there unaltered.
 */
#pragma once

#include "features/conversation/domain/repositories/core_memory_repository.h"

#include <memory>

class SendCoreMemoryUseCase {
public:
    explicit SendCoreMemoryUseCase(std::shared_ptr<CoreMemoryRepository> repository)
        : repository_(std::move(repository)) {}

    QCoro::Task<Result<CoreMemoryModel>> call(QString id, CreateCoreMemoryRequest request) const {
        return repository_->sendCoreMemory(std::move(id), std::move(request));
    }

private:
    std::shared_ptr<CoreMemoryRepository> repository_;
};
