#pragma once

#include "features/meeting_minute/data/db/transcript_drafts_table.h"

#include <QCoroTask>
#include <QDateTime>
#include <QString>

#include <optional>

class AppDatabase;

// Access object of the "transcript_drafts" table; reached as AppDatabase's
// transcriptDraftsDao(). Errors reach the caller.
class TranscriptDraftsDao {
public:
    static constexpr char logName[] = "TranscriptDraftsDao";

    explicit TranscriptDraftsDao(AppDatabase& db) : db_(db) {}

    // The draft changed last among those with a transcript or an audio path; none when
    // there is none.
    QCoro::Task<std::optional<TranscriptDraftRow>> latestRestorable();
    // Rows deleted.
    QCoro::Task<int> deleteById(QString id);
    // Deletes every row; the number of rows deleted.
    QCoro::Task<int> deleteAll();
    // Sets the transcript and the update time of one row; the number of rows changed.
    QCoro::Task<int> updateTranscript(QString id, QString transcript, QDateTime updatedAt);
    // Inserts a complete row (all eight columns); the recording engine's write.
    QCoro::Task<void> insert(TranscriptDraftsCompanion row);

private:
    AppDatabase& db_;
};
