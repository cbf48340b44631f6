/*
 * Declares a repository for transcript drafts that shares ownership of one local data source and
 * keeps no draft itself.
 */
#pragma once

#include "features/meeting_minute/domain/repositories/transcript_draft_repository.h"

#include <memory>

class TranscriptDraftLocalDataSource;

// Hands every call unchanged to the local data source.
class TranscriptDraftRepositoryImpl final : public TranscriptDraftRepository {
public:
    // `local` must not be null: it is stored without a test and dereferenced by each method.
    explicit TranscriptDraftRepositoryImpl(std::shared_ptr<TranscriptDraftLocalDataSource> local)
        : local_(std::move(local)) {}

    QCoro::Task<std::optional<TranscriptDraft>> latestRestorable() override;
    QCoro::Task<void> deleteById(QString id) override;
    QCoro::Task<void> updateTranscript(QString id, QString transcript) override;

private:
    std::shared_ptr<TranscriptDraftLocalDataSource> local_;
};
