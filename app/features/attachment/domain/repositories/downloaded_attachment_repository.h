#pragma once

#include <QCoroTask>
#include <QDateTime>
#include <QString>

#include <optional>

// Where the user's copy of each downloaded attachment was saved. Every operation logs and
// swallows its own errors.
class DownloadedAttachmentRepository {
public:
    virtual ~DownloadedAttachmentRepository() = default;

    virtual QCoro::Task<void> recordDownload(QString attachmentId, QDateTime savedAt,
                                             QString filePath) = 0;
    // The saved path while its file exists; a row whose file is gone is dropped.
    virtual QCoro::Task<std::optional<QString>> findExistingDownloadPath(QString attachmentId) = 0;
    // Forgets every record. Files the user has (all of them on the desktop) stay.
    virtual QCoro::Task<void> clearAll() = 0;
};
