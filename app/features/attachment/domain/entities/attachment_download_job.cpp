/*
 * Turns an attachment into a download job, taking the display name from the file name's base, then
 * the whole name, then the id.
 */
#include "features/attachment/domain/entities/attachment_download_job.h"

#include "utils/common/util_attachment_extension.h"

#include <QFileInfo>

AttachmentDownloadJob AttachmentDownloadJob::forAttachment(const Attachment& attachment,
                                                           AttachmentDownloadKind kind) {
    // A missing name and an empty one are treated alike from here on.
    const QString fileName = attachment.fileName.value_or(QString());
    QString displayName = attachment.id;
    if (!fileName.isEmpty()) {
        // completeBaseName keeps "report.final" of "report.final.pdf".
        displayName = QFileInfo(fileName).completeBaseName();
        if (displayName.isEmpty()) {
            // A name like ".pdf" has nothing before its extension.
            displayName = fileName;
        }
    }
    // The extension comes from the full name, since displayName has usually lost it already.
    return AttachmentDownloadJob{
        .attachmentId = attachment.id,
        .fileUrl = attachment.fileUrl,
        .displayName = displayName,
        .extension = UtilAttachmentExtension::resolve(fileName, attachment.fileUrl),
        .kind = kind,
    };
}
