#pragma once

#include "features/attachment/domain/entities/attachment_download_job.h"

#include <QCoroTask>

// The download queue of attachments, keyed by attachment id.
class AttachmentDownloadQueue {
public:
    virtual ~AttachmentDownloadQueue() = default;

    // Queues the job (a known attachment's job is only promoted, manual before auto) and
    // completes when the job ends: true when the file was downloaded. An auto job for an
    // attachment the user paused or cancelled completes at once with false.
    virtual QCoro::Task<bool> enqueue(AttachmentDownloadJob job) = 0;
};
