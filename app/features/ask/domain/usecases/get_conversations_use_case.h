/*
 * Fetches the conversations for one type, company and AI action from the shared repository and
 * returns its Result untouched, so the caller sees a failure just as the repository reported it.
 */
#pragma once

#include "features/ask/domain/repositories/chat_repository.h"

#include <memory>

namespace ask {

class GetConversationsUseCase {
public:
    explicit GetConversationsUseCase(std::shared_ptr<ChatRepository> repository)
        : repository_(std::move(repository)) {}

    QCoro::Task<Result<QList<QJsonObject>>> call(QString type, QString companyId,
                                                 AiActionType aiAction) {
        QCoro::Task<Result<QList<QJsonObject>>> request =
            repository_->getConversations(type, companyId, aiAction);
        co_return co_await request;
    }

private:
    std::shared_ptr<ChatRepository> repository_;
};

} // namespace ask
