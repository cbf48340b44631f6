#pragma once

#include "features/conversation/domain/repositories/message_repository.h"

#include <memory>

// One page of a conversation's messages, or of a search over them. The chat state asks for
// 15 a page, the media gallery for 30 images, the message search for 15 with its filters.
class GetMessagesUseCase {
public:
    explicit GetMessagesUseCase(std::shared_ptr<MessageRepository> repository)
        : repository_(std::move(repository)) {}

    // Everything goes to the repository unchanged.
    QCoro::Task<Result<MessageListResponse>>
    call(std::optional<QString> slug = {}, std::optional<int> page = {},
         std::optional<int> perPage = {}, std::optional<QString> content = {},
         QStringList type = {}, std::optional<QString> fileName = {},
         std::optional<QString> link = {}, bool search = false) const {
        return repository_->getMessageList(std::move(slug), page, perPage, std::move(content),
                                           std::move(fileName), std::move(link), search,
                                           std::move(type));
    }

private:
    std::shared_ptr<MessageRepository> repository_;
};
