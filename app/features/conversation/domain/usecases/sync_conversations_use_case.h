/*
 * Turns the caller's filters and since values into one syncConversations request on the shared
 * repository and returns that task. The page size is set here, not by the caller.
 */
#pragma once

#include "features/conversation/domain/repositories/conversation_repository.h"

#include <memory>

// One delta page of a conversation list, always 30 rows at most.
class SyncConversationsUseCase {
public:
    explicit SyncConversationsUseCase(std::shared_ptr<ConversationRepository> repository)
        : repository_(std::move(repository)) {}

    // `perPage` does not change the request.
    QCoro::Task<Result<ConversationSyncResponseModel>>
    call(QString aiAction, QString companyId, bool isExternalEnabled = false,
         std::optional<QString> sinceId = {}, std::optional<QString> updatedSince = {},
         std::optional<int> perPage = {}) const {
        (void)perPage;
        // With perPage given as 100 the repository still receives 30, placed between
        // isExternalEnabled and sinceId.
        return repository_->syncConversations(std::move(aiAction), std::move(companyId),
                                              isExternalEnabled, 30, std::move(sinceId),
                                              std::move(updatedSince));
    }

private:
    std::shared_ptr<ConversationRepository> repository_;
};
