/*
 * Requests one page of archived conversations, starting at page 1 by default. The size is fixed at
 * 30, so callers can choose only the page.
 */
#pragma once

#include "features/conversation/domain/repositories/conversation_repository.h"

#include <memory>

class GetArchivedConversationsUseCase {
public:
    explicit GetArchivedConversationsUseCase(std::shared_ptr<ConversationRepository> repository)
        : repository_(std::move(repository)) {}

    QCoro::Task<Result<PaginatedConversations>> call(int page = 1) const {
        return repository_->getArchivedConversations(page, 30);
    }

private:
    std::shared_ptr<ConversationRepository> repository_;
};
