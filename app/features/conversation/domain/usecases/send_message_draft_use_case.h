/*
 * Moves a draft's id, slug, text and optional extras into the shared MessageDraftRepository and
 * returns its task. The values go on as given: an optional left out arrives as nullopt, which
 * stays distinct from an empty string or an empty upload list.
 */
#pragma once

#include "features/conversation/domain/repositories/message_draft_repository.h"

#include <memory>

class SendMessageDraftUseCase {
public:
    explicit SendMessageDraftUseCase(std::shared_ptr<MessageDraftRepository> repository)
        : repository_(std::move(repository)) {}

    QCoro::Task<Result<QString>> call(QString draftId, QString slug, QString message,
                                      std::optional<QStringList> uploadIds = {},
                                      std::optional<QString> replyToId = {},
                                      std::optional<QString> scheduledAt = {}) const {
        return repository_->sendMessageDraft(std::move(draftId), std::move(slug),
                                             std::move(message), std::move(uploadIds),
                                             std::move(replyToId), std::move(scheduledAt));
    }

private:
    std::shared_ptr<MessageDraftRepository> repository_;
};
