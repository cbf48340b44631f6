#pragma once

#include "features/conversation/domain/repositories/message_refactor_repository.h"

#include <memory>

// The AI rewrite of a text; an empty text is refused without a request.
class RefactorMessageUseCase {
public:
    static constexpr char emptyMessage[] = "Message cannot be empty";

    explicit RefactorMessageUseCase(std::shared_ptr<MessageRefactorRepository> repository)
        : repository_(std::move(repository)) {}

    QCoro::Task<Result<QString>> call(QString message) const;

private:
    std::shared_ptr<MessageRefactorRepository> repository_;
};
