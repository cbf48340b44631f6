/*
 * Supplies the fixed list name and log name, and passes the draft-clearing operation on for
 * clear() to run.
 */
#pragma once

#include "core/cleaners/operation_cleaner.h"

// Deletes every transcript draft.
class TranscriptDraftCleaner final : public OperationCleaner {
public:
    explicit TranscriptDraftCleaner(StoreClearOperation clearAll)
        : OperationCleaner(QStringLiteral("transcript_drafts"),
                           QStringLiteral("TranscriptDraftCleaner"), std::move(clearAll)) {}
};
