#pragma once

#include "features/meeting_minute/domain/entities/transcript_draft.h"

#include <QCoroTask>
#include <QString>

#include <optional>

class TranscriptDraftsDao;
struct TranscriptDraftRow;

// The transcript drafts table for the feature and the session clean-up. Never throws: a
// database error is logged; reads then give nothing.
class TranscriptDraftLocalDataSource {
public:
    static constexpr char logName[] = "TranscriptDraftLocalDataSource";

    explicit TranscriptDraftLocalDataSource(TranscriptDraftsDao& dao) : dao_(dao) {}
    virtual ~TranscriptDraftLocalDataSource() = default;

    QCoro::Task<std::optional<TranscriptDraft>> latestRestorable();
    QCoro::Task<void> deleteById(QString id);
    // Stamped with the current local time.
    QCoro::Task<void> updateTranscript(QString id, QString transcript);
    QCoro::Task<void> clearAll();

    static TranscriptDraft toEntity(const TranscriptDraftRow& row);

private:
    TranscriptDraftsDao& dao_;
};
