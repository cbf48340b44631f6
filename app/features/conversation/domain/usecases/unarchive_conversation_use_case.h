/*
 * Moves the slug as given into the shared ConversationRepository and returns its task, so the
 * ConversationModel or failure reaches the caller unchanged.
 */
#pragma once

#include "features/conversation/domain/repositories/conversation_repository.h"

#include <memory>

class UnarchiveConversationUseCase {
public:
    explicit UnarchiveConversationUseCase(std::shared_ptr<ConversationRepository> repository)
        : repository_(std::move(repository)) {}

    QCoro::Task<Result<ConversationModel>> call(QString slug) const {
        return repository_->unarchiveConversation(std::move(slug));
    }

private:
    std::shared_ptr<ConversationRepository> repository_;
};
