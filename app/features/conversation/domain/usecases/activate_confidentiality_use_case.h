/*
 * Forwards the slug to the repository's setConfidential and returns its task directly, so success
 * or failure reaches the caller just as the repository produced it.
 */
#pragma once

#include "features/conversation/domain/repositories/conversation_repository.h"

#include <memory>

class ActivateConfidentialityUseCase {
public:
    explicit ActivateConfidentialityUseCase(std::shared_ptr<ConversationRepository> repository)
        : repository_(std::move(repository)) {}

    QCoro::Task<Result<void>> call(QString slug) const {
        return repository_->setConfidential(std::move(slug));
    }

private:
    std::shared_ptr<ConversationRepository> repository_;
};
