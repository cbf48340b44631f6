#pragma once

#include "features/meeting_minute/domain/entities/transcript_draft.h"

#include <QCoroTask>
#include <QString>

#include <optional>

// The stored transcript drafts. Never throws: reads give nothing and writes are logged
// when the database fails.
class TranscriptDraftRepository {
public:
    virtual ~TranscriptDraftRepository() = default;

    virtual QCoro::Task<std::optional<TranscriptDraft>> latestRestorable() = 0;
    virtual QCoro::Task<void> deleteById(QString id) = 0;
    // Also stamps the draft's update time.
    virtual QCoro::Task<void> updateTranscript(QString id, QString transcript) = 0;
};
