#pragma once

#include "features/conversation/domain/repositories/message_repository.h"

#include <memory>

// The people who can be mentioned in a conversation (the mention picker).
class GetMentionableUsersUseCase {
public:
    explicit GetMentionableUsersUseCase(std::shared_ptr<MessageRepository> repository)
        : repository_(std::move(repository)) {}

    QCoro::Task<Result<QList<MentionableUser>>> call(QString slug) const {
        return repository_->getMentionableUsers(std::move(slug));
    }

private:
    std::shared_ptr<MessageRepository> repository_;
};
