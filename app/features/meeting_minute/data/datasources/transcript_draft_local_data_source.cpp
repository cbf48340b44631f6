/*
 * Puts a logging layer over the drafts DAO, so that a database error ends as a log line, and turns
 * table rows into entities. Each method awaits its task inside the try block, because a task's
 * exception surfaces at the co_await; returning the task unawaited would let it escape. The row
 * counts of the writes are dropped, so callers learn neither of a failure nor of an id that
 * matched no row.
 */
#include "features/meeting_minute/data/datasources/transcript_draft_local_data_source.h"

#include "core/logging/dev_log.h"
#include "core/logging/exception_text.h"
#include "features/meeting_minute/data/db/transcript_drafts_dao.h"

#include <exception>

namespace {

constexpr DevLogger kDraftSourceLog = devLoggerOf<TranscriptDraftLocalDataSource>();

} // namespace

// Designated initialisers must follow the entity's declaration order, which here puts audioPath
// before recordingSeconds, the reverse of the order in which the DAO fills its row.
TranscriptDraft TranscriptDraftLocalDataSource::toEntity(const TranscriptDraftRow& row) {
    return TranscriptDraft{
        .id = row.id,
        .eventId = row.eventId,
        .meetingMinuteId = row.meetingMinuteId,
        .transcript = row.transcript,
        .audioPath = row.audioPath,
        .recordingSeconds = row.recordingSeconds,
        .createdAt = row.createdAt,
        .updatedAt = row.updatedAt,
    };
}

QCoro::Task<std::optional<TranscriptDraft>> TranscriptDraftLocalDataSource::latestRestorable() {
    std::optional<TranscriptDraft> draft;
    try {
        QCoro::Task<std::optional<TranscriptDraftRow>> reading = dao_.latestRestorable();
        const std::optional<TranscriptDraftRow> row = co_await reading;
        if (row) {
            draft = toEntity(*row);
        }
    } catch (...) {
        kDraftSourceLog(QStringLiteral("latestRestorable failed: ") +
                        exceptionText(std::current_exception()));
        // Whatever point the failure came at, the caller gets the same empty answer as for a table
        // with nothing to restore.
        draft.reset();
    }
    co_return draft;
}

QCoro::Task<void> TranscriptDraftLocalDataSource::deleteById(QString id) {
    try {
        QCoro::Task<int> deleting = dao_.deleteById(id);
        co_await deleting;
    } catch (...) {
        kDraftSourceLog(QStringLiteral("deleteById failed for ") + id + QStringLiteral(": ") +
                        exceptionText(std::current_exception()));
    }
}

QCoro::Task<void> TranscriptDraftLocalDataSource::updateTranscript(QString id, QString transcript) {
    try {
        // The new time also matters for reading: latestRestorable picks the greatest update time,
        // so an edited draft moves ahead of those changed earlier.
        QCoro::Task<int> writing =
            dao_.updateTranscript(id, transcript, QDateTime::currentDateTime());
        co_await writing;
    } catch (...) {
        kDraftSourceLog(QStringLiteral("updateTranscript failed for ") + id + QStringLiteral(": ") +
                        exceptionText(std::current_exception()));
    }
}

QCoro::Task<void> TranscriptDraftLocalDataSource::clearAll() {
    try {
        QCoro::Task<int> deleting = dao_.deleteAll();
        co_await deleting;
    } catch (...) {
        kDraftSourceLog(QStringLiteral("clearAll failed: ") +
                        exceptionText(std::current_exception()));
    }
}
