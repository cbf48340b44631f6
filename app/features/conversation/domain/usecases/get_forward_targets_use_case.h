/*
 * Fetches the list of forward targets from the repository; it takes no arguments and does no
 * filtering or sorting of its own.
 */
#pragma once

#include "features/conversation/domain/repositories/conversation_repository.h"

#include <memory>

class GetForwardTargetsUseCase {
public:
    explicit GetForwardTargetsUseCase(std::shared_ptr<ConversationRepository> repository)
        : repository_(std::move(repository)) {}

    QCoro::Task<Result<QList<ForwardTarget>>> call() const {
        return repository_->getForwardTargets();
    }

private:
    std::shared_ptr<ConversationRepository> repository_;
};
