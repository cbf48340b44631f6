/*
 * Requests a page of message drafts, optionally for one slug, and returns the repository's task.
 */
#pragma once

#include "features/conversation/domain/repositories/message_draft_repository.h"

#include <memory>

class GetMessageDraftsUseCase {
public:
    explicit GetMessageDraftsUseCase(std::shared_ptr<MessageDraftRepository> repository)
        : repository_(std::move(repository)) {}

    // `perPage` does not change the request.
    QCoro::Task<Result<PaginatedMessageDrafts>> call(std::optional<QString> slug = {},
                                                     std::optional<int> page = {},
                                                     std::optional<int> perPage = {}) const {
        (void)perPage;
        // The page goes first here, the slug second. When either is omitted it arrives as an empty
        // optional, not as a default value.
        return repository_->getMessageDrafts(page, std::move(slug));
    }

private:
    std::shared_ptr<MessageDraftRepository> repository_;
};
