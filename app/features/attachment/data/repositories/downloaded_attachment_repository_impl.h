#pragma once

#include "features/attachment/domain/repositories/downloaded_attachment_repository.h"
#include "framework/state/lifetime_guard.h"

#include <functional>
#include <memory>

class DownloadedAttachmentsDao;

// The records over the "downloaded_attachments" table. Two questions about paths decide
// what happens to files: whether a path is private to the application (such a file is
// deleted at clear), and where a private file's public copy is (a record moves to it).
// On the desktop neither ever applies, so no file is ever deleted here.
class DownloadedAttachmentRepositoryImpl : public DownloadedAttachmentRepository {
public:
    static constexpr char logName[] = "DownloadedAttachmentRepository";

    using IsAppPrivatePath = std::function<QCoro::Task<bool>(QString path)>;
    using PublicTwinOf = std::function<std::optional<QString>(const QString& path)>;

    DownloadedAttachmentRepositoryImpl(DownloadedAttachmentsDao& dao,
                                       IsAppPrivatePath isAppPrivatePath,
                                       PublicTwinOf publicTwinOf);

    QCoro::Task<void> recordDownload(QString attachmentId, QDateTime savedAt,
                                     QString filePath) override;
    QCoro::Task<std::optional<QString>> findExistingDownloadPath(QString attachmentId) override;
    QCoro::Task<void> clearAll() override;

private:
    QCoro::Task<QString> adoptPublicTwin(QString attachmentId, QDateTime savedAt, QString path);
    static void deleteFileQuietly(const QString& path);

    DownloadedAttachmentsDao& dao_;
    IsAppPrivatePath isAppPrivatePath_;
    PublicTwinOf publicTwinOf_;
    // A store answer may come after the providers took the repository with them.
    LifetimeGuard lifetime_;
};
