/*
 * Fetches a conversation's messages, whole or by page, through the shared message repository.
 */
#pragma once

#include "features/ask/domain/repositories/message_repository.h"

#include <memory>

namespace ask {

class GetMessagesUseCase {
public:
    explicit GetMessagesUseCase(std::shared_ptr<MessageRepository> repository)
        : repository_(std::move(repository)) {}

    QCoro::Task<Result<QList<ChatMessage>>> call(QString slug, std::optional<int> page,
                                                 std::optional<int> perPage) {
        // The repository takes the slug last, after the paging values; an absent page or size is
        // passed on as absent.
        QCoro::Task<Result<QList<ChatMessage>>> request =
            repository_->getMessageList(page, perPage, slug);
        co_return co_await request;
    }

private:
    std::shared_ptr<MessageRepository> repository_;
};

} // namespace ask
