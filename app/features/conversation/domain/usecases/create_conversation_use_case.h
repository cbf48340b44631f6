#pragma once

#include "features/conversation/domain/entities/conversation_type.h"
#include "features/conversation/domain/repositories/conversation_repository.h"

#include <memory>

// Creates a conversation; the server's reply goes back unchanged (the caller reads the new
// slug or the server's message from it). Nothing is validated here.
class CreateConversationUseCase {
public:
    explicit CreateConversationUseCase(std::shared_ptr<ConversationRepository> repository)
        : repository_(std::move(repository)) {}

    QCoro::Task<Result<HttpResponse>> call(ConversationType type, QString companyId,
                                           QString aiAction, bool isExternalEnabled,
                                           bool includeCompanyOwner,
                                           std::optional<QString> name = {}) const;

private:
    std::shared_ptr<ConversationRepository> repository_;
};
