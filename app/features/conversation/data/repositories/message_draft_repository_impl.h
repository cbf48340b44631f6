/*
 * Declares the draft repository, a wrapper around one remote data source that returns every
 * outcome, thrown errors included, as a Result.
 */
#pragma once

#include "features/conversation/domain/repositories/message_draft_repository.h"

#include <memory>

class MessageDraftRemoteDataSource;

class MessageDraftRepositoryImpl final : public MessageDraftRepository {
public:
    explicit MessageDraftRepositoryImpl(std::shared_ptr<MessageDraftRemoteDataSource> remote);

    QCoro::Task<Result<PaginatedMessageDrafts>>
    getMessageDrafts(std::optional<int> page, std::optional<QString> slug) override;
    /* uploadIds, replyToId and scheduledAt can each be null, which stays distinct from an empty
       value on the way to the remote source. */
    QCoro::Task<Result<MessageDraft>>
    createMessageDraft(QString slug, QString message, std::optional<QStringList> uploadIds,
                       std::optional<QString> replyToId,
                       std::optional<QString> scheduledAt) override;
    QCoro::Task<Result<MessageDraft>>
    updateMessageDraft(QString draftId, QString slug, QString message,
                       std::optional<QStringList> uploadIds, std::optional<QString> replyToId,
                       std::optional<QString> scheduledAt) override;
    /* Yields a QString, as sendMessageDraft does, and not a MessageDraft, so a caller gets no
       draft entity back from either. */
    QCoro::Task<Result<QString>> deleteMessageDraft(QString draftId) override;
    QCoro::Task<Result<QString>> sendMessageDraft(QString draftId, QString slug, QString message,
                                                  std::optional<QStringList> uploadIds,
                                                  std::optional<QString> replyToId,
                                                  std::optional<QString> scheduledAt) override;

private:
    /* Must not be null. A call through a null pointer is undefined behaviour, which the try blocks
       cannot catch. */
    std::shared_ptr<MessageDraftRemoteDataSource> remote_;
};
