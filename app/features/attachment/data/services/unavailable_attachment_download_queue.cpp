/*
 * Logs each job and ends it with false; nothing is queued, fetched or stored here.
 */
#include "features/attachment/data/services/unavailable_attachment_download_queue.h"

#include "core/logging/dev_log.h"

QCoro::Task<bool> UnavailableAttachmentDownloadQueue::enqueue(AttachmentDownloadJob job) {
    devLog(QStringLiteral("downloads are not available yet — job for %1 not run")
               .arg(job.attachmentId),
           QString::fromLatin1(logName));
    co_return false;
}
