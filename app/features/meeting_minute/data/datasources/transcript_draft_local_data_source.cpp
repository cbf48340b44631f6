#include "features/meeting_minute/data/datasources/transcript_draft_local_data_source.h"

#include "core/logging/dev_log.h"
#include "core/logging/exception_text.h"
#include "features/meeting_minute/data/db/transcript_drafts_dao.h"

#include <exception>

namespace {

void logDraftSourceFailure(const QString& what, const std::exception_ptr& error) {
    devLog(what + QStringLiteral(": ") + exceptionText(error),
           QLatin1String(TranscriptDraftLocalDataSource::logName));
}

} // namespace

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
        logDraftSourceFailure(QStringLiteral("latestRestorable failed"), std::current_exception());
        draft.reset();
    }
    co_return draft;
}

QCoro::Task<void> TranscriptDraftLocalDataSource::deleteById(QString id) {
    try {
        QCoro::Task<int> deleting = dao_.deleteById(id);
        co_await deleting;
    } catch (...) {
        logDraftSourceFailure(QStringLiteral("deleteById failed for ") + id,
                              std::current_exception());
    }
}

QCoro::Task<void> TranscriptDraftLocalDataSource::updateTranscript(QString id,
                                                                   QString transcript) {
    try {
        QCoro::Task<int> writing =
            dao_.updateTranscript(id, transcript, QDateTime::currentDateTime());
        co_await writing;
    } catch (...) {
        logDraftSourceFailure(QStringLiteral("updateTranscript failed for ") + id,
                              std::current_exception());
    }
}

QCoro::Task<void> TranscriptDraftLocalDataSource::clearAll() {
    try {
        QCoro::Task<int> deleting = dao_.deleteAll();
        co_await deleting;
    } catch (...) {
        logDraftSourceFailure(QStringLiteral("clearAll failed"), std::current_exception());
    }
}
