/*
 * Hands the draft id to the repository's deleteMessageDraft without checking it and returns that
 * task, whose result carries a string on success.
 */
#pragma once

#include "features/conversation/domain/repositories/message_draft_repository.h"

#include <memory>

class DeleteMessageDraftUseCase {
public:
    explicit DeleteMessageDraftUseCase(std::shared_ptr<MessageDraftRepository> repository)
        : repository_(std::move(repository)) {}

    QCoro::Task<Result<QString>> call(QString draftId) const {
        return repository_->deleteMessageDraft(std::move(draftId));
    }

private:
    std::shared_ptr<MessageDraftRepository> repository_;
};
