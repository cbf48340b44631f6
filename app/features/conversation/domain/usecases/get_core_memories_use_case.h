/*
 * Requests one page of core memories filtered by statuses and an optional type, and returns the
 * repository's task.
 */
#pragma once

#include "features/conversation/domain/repositories/core_memory_repository.h"

#include <memory>

class GetCoreMemoriesUseCase {
public:
    explicit GetCoreMemoriesUseCase(std::shared_ptr<CoreMemoryRepository> repository)
        : repository_(std::move(repository)) {}

    QCoro::Task<Result<PaginatedCoreMemories>> call(QStringList statuses,
                                                    std::optional<QString> type, int page,
                                                    std::optional<int> perPage) const {
        /* Paging goes first here and the filters last, the reverse of call, which gives no
           defaults of its own. */
        return repository_->getCoreMemories(page, perPage, std::move(statuses), std::move(type));
    }

private:
    std::shared_ptr<CoreMemoryRepository> repository_;
};
