/*
 * Ties an attachment id to the file it was saved to and answers whether that file is still there.
 * A lookup checks the disk, drops a record whose file is gone and moves a record to the file's
 * public copy when there is one. Store errors are logged and swallowed, so a caller sees a missing
 * download instead of an exception. Where members are used again after an await, the lifetime
 * token is checked first.
 */
#include "features/attachment/data/repositories/downloaded_attachment_repository_impl.h"

#include "core/logging/dev_log.h"
#include "core/logging/exception_text.h"
#include "features/attachment/data/db/downloaded_attachments_dao.h"

#include <QFile>
#include <QFileInfo>

DownloadedAttachmentRepositoryImpl::DownloadedAttachmentRepositoryImpl(
    DownloadedAttachmentsDao& dao, IsAppPrivatePath isAppPrivatePath, PublicTwinOf publicTwinOf)
    : dao_(dao), isAppPrivatePath_(std::move(isAppPrivatePath)),
      publicTwinOf_(std::move(publicTwinOf)) {
}

QCoro::Task<void> DownloadedAttachmentRepositoryImpl::recordDownload(QString attachmentId,
                                                                     QDateTime savedAt,
                                                                     QString filePath) {
    // A failed write must not turn a finished download into a failed one. After the await only the
    // coroutine's own parameters are used, so no lifetime token is needed.
    try {
        co_await dao_.upsert(attachmentId, savedAt, filePath);
    } catch (...) {
        devLogAs<DownloadedAttachmentRepositoryImpl>(
            QStringLiteral("[DownloadedAttachmentRepository] record failed for %1: %2")
                .arg(attachmentId, exceptionText(std::current_exception())));
    }
}

QCoro::Task<std::optional<QString>>
DownloadedAttachmentRepositoryImpl::findExistingDownloadPath(QString attachmentId) {
    const LifetimeToken alive = lifetime_.token();
    try {
        const std::optional<DownloadedAttachmentRow> row =
            co_await dao_.findByAttachmentId(attachmentId);
        // The repository may be gone once the row arrives, and the steps below use dao_ and
        // publicTwinOf_.
        if (!row || !alive) {
            co_return std::nullopt;
        }
        if (QFileInfo(row->filePath).isFile()) {
            // The original download time is passed on, so moving the record does not change its
            // date.
            const QString path =
                co_await adoptPublicTwin(attachmentId, row->downloadedAt, row->filePath);
            co_return path;
        }
        // The file is no longer on disk, so the stale record goes too. If this delete throws, the
        // answer is still nullopt.
        co_await dao_.deleteByAttachmentId(attachmentId);
        co_return std::nullopt;
    } catch (...) {
        devLogAs<DownloadedAttachmentRepositoryImpl>(
            QStringLiteral("[DownloadedAttachmentRepository] lookup failed for %1: %2")
                .arg(attachmentId, exceptionText(std::current_exception())));
        co_return std::nullopt;
    }
}

QCoro::Task<QString> DownloadedAttachmentRepositoryImpl::adoptPublicTwin(QString attachmentId,
                                                                         QDateTime savedAt,
                                                                         QString path) {
    const std::optional<QString> twin = publicTwinOf_ ? publicTwinOf_(path) : std::nullopt;
    if (!twin || !QFileInfo(*twin).isFile()) {
        co_return path;
    }
    // The record moves before the private file is deleted. If the write fails, the old path still
    // has both its record and its file, and it is the one returned.
    try {
        co_await dao_.upsert(attachmentId, savedAt, *twin);
    } catch (...) {
        devLogAs<DownloadedAttachmentRepositoryImpl>(
            QStringLiteral("[DownloadedAttachmentRepository] move failed for %1: %2")
                .arg(attachmentId, exceptionText(std::current_exception())));
        co_return path;
    }
    deleteFileQuietly(path);
    devLogAs<DownloadedAttachmentRepositoryImpl>(
        QStringLiteral("[DownloadedAttachmentRepository] ") + attachmentId +
        QStringLiteral(" moved to its public copy"));
    co_return *twin;
}

QCoro::Task<void> DownloadedAttachmentRepositoryImpl::clearAll() {
    const LifetimeToken alive = lifetime_.token();
    try {
        const QList<DownloadedAttachmentRow> rows = co_await dao_.getAll();
        if (!alive) {
            co_return;
        }
        // Files go before the rows, because the rows are the only source of their paths here. If a
        // probe throws, deleteAll is skipped and the rows stay.
        for (const DownloadedAttachmentRow& row : rows) {
            bool isPrivate = false;
            if (isAppPrivatePath_) {
                auto probe = isAppPrivatePath_(row.filePath);
                isPrivate = co_await std::move(probe);
                if (!alive) {
                    co_return;
                }
            }
            if (isPrivate) {
                deleteFileQuietly(row.filePath);
            }
        }
        co_await dao_.deleteAll();
    } catch (...) {
        devLogAs<DownloadedAttachmentRepositoryImpl>(
            QStringLiteral("[DownloadedAttachmentRepository] clearAll failed: ") +
            exceptionText(std::current_exception()));
    }
}

void DownloadedAttachmentRepositoryImpl::deleteFileQuietly(const QString& path) {
    QFile file(path);
    // A file that is already missing counts as deleted and is not logged.
    if (file.exists() && !file.remove()) {
        devLogAs<DownloadedAttachmentRepositoryImpl>(
            QStringLiteral("[DownloadedAttachmentRepository] file delete failed: %1 (%2)")
                .arg(path, file.errorString()));
    }
}
