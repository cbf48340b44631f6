/*
 * Requests a page of announcements through the core memory repository and returns its task.
 */
#pragma once

#include "features/conversation/domain/repositories/core_memory_repository.h"

#include <memory>

class GetAnnouncementsUseCase {
public:
    explicit GetAnnouncementsUseCase(std::shared_ptr<CoreMemoryRepository> repository)
        : repository_(std::move(repository)) {}

    /* Omitted arguments stay empty optionals all the way to the repository; no default page, size
       or status is filled in here. */
    QCoro::Task<Result<PaginatedCoreMemories>> call(std::optional<int> page = {},
                                                    std::optional<int> perPage = {},
                                                    std::optional<QString> status = {}) const {
        return repository_->getAnnouncements(page, perPage, std::move(status));
    }

private:
    std::shared_ptr<CoreMemoryRepository> repository_;
};
