/*
 * Hands a request for a new conversation to the shared chat repository and returns its Result
 * unchanged, after logging the type and the number of ids.
 */
#pragma once

#include "core/logging/dev_log.h"
#include "features/ask/domain/repositories/chat_repository.h"

#include <memory>

namespace ask {

class CreateConversationUseCase {
public:
    explicit CreateConversationUseCase(std::shared_ptr<ChatRepository> repository)
        : repository_(std::move(repository)) {}

    QCoro::Task<Result<QJsonObject>> call(QString type, QString name, QString companyId,
                                          AiActionType aiAction, QStringList conversationIds) {
        devLog(QStringLiteral("Creating conversation: type=%1, %2 conversations")
                   .arg(type)
                   .arg(conversationIds.size()),
               QStringLiteral("CreateConversationUseCase"));
        // The named local keeps the task in this coroutine's frame for the whole wait; a failure
        // comes back inside the Result.
        QCoro::Task<Result<QJsonObject>> request =
            repository_->createConversation(type, name, companyId, aiAction, conversationIds);
        co_return co_await request;
    }

private:
    std::shared_ptr<ChatRepository> repository_;
};

} // namespace ask
