/*
 * Passes draft lookups, deletions and transcript edits to the local source and returns that
 * source's tasks directly, so results and failures reach the caller unaltered.
 */
#include "features/meeting_minute/data/repositories/transcript_draft_repository_impl.h"

#include "features/meeting_minute/data/datasources/transcript_draft_local_data_source.h"

QCoro::Task<std::optional<TranscriptDraft>> TranscriptDraftRepositoryImpl::latestRestorable() {
    return local_->latestRestorable();
}

QCoro::Task<void> TranscriptDraftRepositoryImpl::deleteById(QString id) {
    // The id is moved on, so the task does not rely on this function's parameter.
    return local_->deleteById(std::move(id));
}

QCoro::Task<void> TranscriptDraftRepositoryImpl::updateTranscript(QString id, QString transcript) {
    return local_->updateTranscript(std::move(id), std::move(transcript));
}
