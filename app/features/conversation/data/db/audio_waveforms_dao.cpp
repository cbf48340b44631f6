/*
 * Stores, reads and deletes the amplitude text of voice recordings in audio_waveforms, at most one
 * row per attachment id. The methods pack their SQL into a job and pass it to the shared
 * AppDatabase through run, so the result, or an exception, comes out of the task the caller
 * awaits. Dates are turned into integers by db_values on the way in and back into QDateTime by
 * db_statements on the way out.
 */
#include "features/conversation/data/db/audio_waveforms_dao.h"

#include "base_repositories/local_persistence/db_statements.h"
#include "base_repositories/local_persistence/db_values.h"
#include "core/logging/dev_log.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

namespace {
const QString logNameAudioWaveformsDao = QStringLiteral("AudioWaveformsDao");
}

QCoro::Task<void> AudioWaveformsDao::upsert(QString attachmentId, QString amplitudes,
                                            QDateTime recordedAt) {
    // The id is copied, not moved, because the log line after the await still reads it; the other
    // two values are no longer needed here.
    auto job = [attachmentId, amplitudes = std::move(amplitudes),
                recordedAt = std::move(recordedAt)](SQLite::Database& db) {
        db_statements::StatementCache cache(db);
        db_statements::upsert(cache, "audio_waveforms", "attachment_id",
                              {{"attachment_id", attachmentId},
                               {"amplitudes", amplitudes},
                               {"recorded_at", db_values::fromDateTime(recordedAt)}});
    };
    auto task = database_.run(std::move(job));
    co_await std::move(task);
    devLog(QStringLiteral("[AudioWaveformsDao] upsert attachmentId=") + attachmentId,
           logNameAudioWaveformsDao);
}

QCoro::Task<std::optional<AudioWaveformRow>>
AudioWaveformsDao::findByAttachmentId(QString attachmentId) {
    return database_.run([attachmentId = std::move(attachmentId)](
                             SQLite::Database& db) -> std::optional<AudioWaveformRow> {
        // The column order is fixed by the indexes 0 to 2 used to build the row below. The id is
        // the primary key, so one step is enough.
        SQLite::Statement statement(db, "SELECT attachment_id, amplitudes, recorded_at FROM "
                                        "audio_waveforms WHERE attachment_id = ?");
        db_statements::bindText(statement, 1, attachmentId);
        if (!statement.executeStep()) {
            return std::nullopt;
        }
        return AudioWaveformRow{db_statements::text(statement.getColumn(0)),
                                db_statements::text(statement.getColumn(1)),
                                db_statements::dateTime(statement.getColumn(2))};
    });
}

QCoro::Task<int> AudioWaveformsDao::deleteByAttachmentId(QString attachmentId) {
    // Logged before the id is moved into the job, so the line appears even when no row matches.
    devLog(QStringLiteral("[AudioWaveformsDao] delete attachmentId=") + attachmentId,
           logNameAudioWaveformsDao);
    return database_.run([attachmentId = std::move(attachmentId)](SQLite::Database& db) {
        return db_statements::execute(
            db, QStringLiteral("DELETE FROM audio_waveforms WHERE attachment_id = ?"),
            {attachmentId});
    });
}

QCoro::Task<int> AudioWaveformsDao::deleteAll() {
    return database_.run([](SQLite::Database& db) {
        return db_statements::execute(db, QStringLiteral("DELETE FROM audio_waveforms"), {});
    });
}
