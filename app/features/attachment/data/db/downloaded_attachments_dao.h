#pragma once

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

class AppDatabase;

// One row of "downloaded_attachments": where the user's copy of an attachment was saved.
struct DownloadedAttachmentRow {
    QString attachmentId;
    QString filePath;
    QDateTime downloadedAt;

    bool operator==(const DownloadedAttachmentRow&) const = default;
};

// Access object of the "downloaded_attachments" table; reached as AppDatabase's
// downloadedAttachmentsDao(). Database errors pass on to the caller.
class DownloadedAttachmentsDao {
public:
    static constexpr char logName[] = "DownloadedAttachmentsDao";

    explicit DownloadedAttachmentsDao(AppDatabase& db) : db_(db) {}

    // Inserts the row, or replaces the path and time of the row with that id.
    QCoro::Task<void> upsert(QString attachmentId, QDateTime downloadedAt, QString filePath);
    QCoro::Task<std::optional<DownloadedAttachmentRow>> findByAttachmentId(QString attachmentId);
    QCoro::Task<int> deleteByAttachmentId(QString attachmentId);
    QCoro::Task<QList<DownloadedAttachmentRow>> getAll();
    // Deletes every row; the number of rows deleted.
    QCoro::Task<int> deleteAll();

private:
    AppDatabase& db_;
};
