/*
 * Passes the slug and the optional time to the repository's checkMessages and returns its task
 * untouched.
 */
#pragma once

#include "features/conversation/domain/repositories/message_repository.h"

#include <memory>

// The HTTP message check: whether the conversation changed since `since`.
class CheckMessagesUseCase {
public:
    explicit CheckMessagesUseCase(std::shared_ptr<MessageRepository> repository)
        : repository_(std::move(repository)) {}

    QCoro::Task<Result<MessageCheckResult>> call(QString slug,
                                                 std::optional<QString> since = {}) const {
        // The repository takes `since` first and the slug second, the reverse of call's own order.
        return repository_->checkMessages(std::move(since), std::move(slug));
    }

private:
    std::shared_ptr<MessageRepository> repository_;
};
