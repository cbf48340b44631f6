/*
 * Runs the SQL for the transcript drafts table, one statement per method, each passed as a lambda
 * to the database object. Most methods simply return the resulting task, so errors and row counts
 * go straight to whoever awaits it. The update time written by insert and updateTranscript decides
 * which draft latestRestorable returns.
 */
#include "features/meeting_minute/data/db/transcript_drafts_dao.h"

#include "base_repositories/local_persistence/app_database.h"
#include "base_repositories/local_persistence/db_statements.h"
#include "base_repositories/local_persistence/db_values.h"
#include "core/logging/dev_log.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <stdexcept>

QCoro::Task<std::optional<TranscriptDraftRow>> TranscriptDraftsDao::latestRestorable() {
    return db_.run([](SQLite::Database& db) -> std::optional<TranscriptDraftRow> {
        // Either content is enough: a draft with an empty transcript but an audio path qualifies,
        // and one with both empty is passed over even if it is the newest.
        SQLite::Statement select(
            db, "SELECT id, event_id, meeting_minute_id, transcript, recording_seconds, "
                "audio_path, created_at, updated_at FROM transcript_drafts "
                "WHERE transcript != '' OR audio_path != '' "
                "ORDER BY updated_at DESC LIMIT 1");
        if (!select.executeStep()) {
            return std::nullopt;
        }
        // The column numbers follow the SELECT list above, so a change to that list has to be
        // matched here.
        return TranscriptDraftRow{
            .id = db_statements::text(select.getColumn(0)),
            .eventId = db_statements::text(select.getColumn(1)),
            .meetingMinuteId = db_statements::text(select.getColumn(2)),
            .transcript = db_statements::text(select.getColumn(3)),
            .recordingSeconds = select.getColumn(4).getInt64(),
            .audioPath = db_statements::text(select.getColumn(5)),
            .createdAt = db_statements::dateTime(select.getColumn(6)),
            .updatedAt = db_statements::dateTime(select.getColumn(7)),
        };
    });
}

QCoro::Task<int> TranscriptDraftsDao::deleteById(QString id) {
    // The id is captured by value, because the work may run after this function has returned and
    // its parameter is gone.
    return db_.run([id](SQLite::Database& db) {
        return db_statements::execute(
            db, QStringLiteral("DELETE FROM transcript_drafts WHERE id = ?"), {id});
    });
}

QCoro::Task<int> TranscriptDraftsDao::deleteAll() {
    // Awaited here and not just returned, since the count is needed for the log line; a failed
    // delete throws at the co_await and logs nothing.
    QCoro::Task<int> deleting =
        db_.run([](SQLite::Database& db) { return db.exec("DELETE FROM transcript_drafts;"); });
    const int removed = co_await deleting;
    devLogAs<TranscriptDraftsDao>(
        QStringLiteral("[TranscriptDraftsDao] deleteAll removed=%1").arg(removed));
    co_return removed;
}

QCoro::Task<int> TranscriptDraftsDao::updateTranscript(QString id, QString transcript,
                                                       QDateTime updatedAt) {
    // Converted up front, so the lambda carries a plain integer in the form the column stores.
    const std::int64_t stamp = db_values::fromDateTime(updatedAt);
    return db_.run([id, transcript, stamp](SQLite::Database& db) {
        // Values bind in the order of the question marks: transcript, time, id. An unknown id
        // changes no row and gives 0, which is not an error.
        return db_statements::execute(
            db,
            QStringLiteral("UPDATE transcript_drafts SET transcript = ?, updated_at = ? "
                           "WHERE id = ?"),
            {transcript, stamp, id});
    });
}

QCoro::Task<void> TranscriptDraftsDao::insert(TranscriptDraftsCompanion row) {
    // Must come before the write, as the statement below dereferences all eight optionals
    // unchecked. This being a coroutine, the exception reaches the caller when the task is
    // awaited, not at the call itself.
    if (const std::optional<QString> missing = row.missingColumn()) {
        throw std::invalid_argument("transcript_drafts row without " + missing->toStdString());
    }
    QCoro::Task<int> writing = db_.run([row](SQLite::Database& db) {
        // The eight values have to stay in the order of the column list, since they are matched to
        // it by position alone.
        return db_statements::execute(
            db,
            QStringLiteral("INSERT INTO transcript_drafts (id, event_id, meeting_minute_id, "
                           "transcript, recording_seconds, audio_path, created_at, updated_at) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
            {*row.id, *row.eventId, *row.meetingMinuteId, *row.transcript,
             std::int64_t(*row.recordingSeconds), *row.audioPath,
             db_values::fromDateTime(*row.createdAt), db_values::fromDateTime(*row.updatedAt)});
    });
    co_await writing;
}
