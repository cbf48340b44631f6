/*
 * Asks the shared MessageRepository for a conversation's changes and returns its task;
 * updatedSince is required, sinceId may be absent.
 */
#pragma once

#include "features/conversation/domain/repositories/message_repository.h"

#include <memory>

// One delta page of a conversation's messages; the repository picks the page size.
class SyncMessagesUseCase {
public:
    explicit SyncMessagesUseCase(std::shared_ptr<MessageRepository> repository)
        : repository_(std::move(repository)) {}

    QCoro::Task<Result<MessageSyncResponseModel>> call(QString slug, QString updatedSince,
                                                       std::optional<QString> sinceId = {}) const {
        // The slug and updatedSince are both QString, so swapping them here would still compile.
        return repository_->syncMessages(0, std::move(sinceId), std::move(slug),
                                         std::move(updatedSince));
    }

private:
    std::shared_ptr<MessageRepository> repository_;
};
