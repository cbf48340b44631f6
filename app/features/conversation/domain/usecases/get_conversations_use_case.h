/*
 * Forwards the list filters and page number to the repository's getConversations with a fixed page
 * size, and returns its task as is.
 */
#pragma once

#include "features/conversation/domain/repositories/conversation_repository.h"

#include <memory>

// One page of a conversation list, always 30 rows at most.
class GetConversationsUseCase {
public:
    // Sent with each request in place of the caller's perPage: passing perPage 50 still asks for
    // 30.
    static constexpr int pageSize = 30;

    explicit GetConversationsUseCase(std::shared_ptr<ConversationRepository> repository)
        : repository_(std::move(repository)) {}

    // `type` and `perPage` do not change the request.
    QCoro::Task<Result<QList<ConversationModel>>> call(QString companyId, QString aiAction,
                                                       bool isExternalEnabled = false, int page = 1,
                                                       std::optional<QString> search = {},
                                                       std::optional<QString> type = {},
                                                       std::optional<int> perPage = {}) const {
        (void)type;
        (void)perPage;
        // The action goes before the company here, the reverse of call. Both are QString, so the
        // compiler would not notice a swap.
        return repository_->getConversations(std::move(aiAction), std::move(companyId),
                                             isExternalEnabled, page, pageSize, std::move(search));
    }

private:
    std::shared_ptr<ConversationRepository> repository_;
};
