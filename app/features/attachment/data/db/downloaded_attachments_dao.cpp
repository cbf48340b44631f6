#include "features/attachment/data/db/downloaded_attachments_dao.h"

#include "base_repositories/local_persistence/app_database.h"
#include "base_repositories/local_persistence/db_statements.h"
#include "base_repositories/local_persistence/db_values.h"
#include "core/logging/dev_log.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

namespace {

DownloadedAttachmentRow downloadedAttachmentRowAt(SQLite::Statement& statement) {
    return DownloadedAttachmentRow{db_statements::text(statement.getColumn(0)),
                                   db_statements::text(statement.getColumn(1)),
                                   db_statements::dateTime(statement.getColumn(2))};
}

} // namespace

QCoro::Task<void> DownloadedAttachmentsDao::upsert(QString attachmentId, QDateTime downloadedAt,
                                                   QString filePath) {
    auto job = [attachmentId, filePath = std::move(filePath),
                downloadedAt = std::move(downloadedAt)](SQLite::Database& db) {
        db_statements::StatementCache cache(db);
        db_statements::upsert(cache, "downloaded_attachments", "attachment_id",
                              {{"attachment_id", attachmentId},
                               {"file_path", filePath},
                               {"downloaded_at", db_values::fromDateTime(downloadedAt)}});
    };
    auto task = db_.run(std::move(job));
    co_await std::move(task);
    devLogAs<DownloadedAttachmentsDao>(
        QStringLiteral("[DownloadedAttachmentsDao] upsert attachmentId=") + attachmentId);
}

QCoro::Task<std::optional<DownloadedAttachmentRow>>
DownloadedAttachmentsDao::findByAttachmentId(QString attachmentId) {
    return db_.run([attachmentId = std::move(attachmentId)](
                       SQLite::Database& db) -> std::optional<DownloadedAttachmentRow> {
        SQLite::Statement statement(db, "SELECT attachment_id, file_path, downloaded_at FROM "
                                        "downloaded_attachments WHERE attachment_id = ?");
        db_statements::bindText(statement, 1, attachmentId);
        if (!statement.executeStep()) {
            return std::nullopt;
        }
        return downloadedAttachmentRowAt(statement);
    });
}

QCoro::Task<int> DownloadedAttachmentsDao::deleteByAttachmentId(QString attachmentId) {
    devLogAs<DownloadedAttachmentsDao>(
        QStringLiteral("[DownloadedAttachmentsDao] delete attachmentId=") + attachmentId);
    return db_.run([attachmentId = std::move(attachmentId)](SQLite::Database& db) {
        return db_statements::execute(
            db, QStringLiteral("DELETE FROM downloaded_attachments WHERE attachment_id = ?"),
            {attachmentId});
    });
}

QCoro::Task<QList<DownloadedAttachmentRow>> DownloadedAttachmentsDao::getAll() {
    return db_.run([](SQLite::Database& db) {
        SQLite::Statement statement(
            db, "SELECT attachment_id, file_path, downloaded_at FROM downloaded_attachments");
        QList<DownloadedAttachmentRow> rows;
        while (statement.executeStep()) {
            rows.append(downloadedAttachmentRowAt(statement));
        }
        return rows;
    });
}

QCoro::Task<int> DownloadedAttachmentsDao::deleteAll() {
    return db_.run(
        [](SQLite::Database& db) { return db.exec("DELETE FROM downloaded_attachments;"); });
}
