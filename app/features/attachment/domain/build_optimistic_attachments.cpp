/*
 * Copies each upload's id, local path and addresses into a provisional attachment, without reading
 * or checking the file itself.
 */
#include "features/attachment/domain/build_optimistic_attachments.h"

#include "features/attachment/domain/entities/uploaded_file.h"

QList<Attachment> buildOptimisticAttachments(const QList<UploadedFile>& files) {
    QList<Attachment> attachments;
    attachments.reserve(files.size());
    for (const UploadedFile& file : files) {
        Attachment attachment;
        attachment.id = file.id;
        switch (file.type) {
        case FileType::image:
            attachment.type = AttachmentType::image;
            break;
        case FileType::audio:
            attachment.type = AttachmentType::audio;
            break;
        default: // videos too: the bubble shows them as files until the server answers
            attachment.type = AttachmentType::file;
            break;
        }
        // fileUrl is a plain string, so an upload without an address gets an empty one; the
        // optional thumbnail stays unset instead.
        attachment.fileUrl = file.uploadUrl.value_or(QString());
        attachment.fileResizeUrl = file.thumbnailUrl;
        attachment.fileName = file.fileName.value_or(QString());
        // An unknown size becomes 0 rather than unset, just as a missing name becomes an empty
        // string.
        attachment.size = file.fileSize.value_or(0);
        attachment.localPath = file.filePath;
        attachments.append(std::move(attachment));
    }
    return attachments;
}
