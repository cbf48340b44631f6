#pragma once

#include "features/attachment/domain/repositories/attachment_download_queue.h"

// Stands in for the download queue until downloads exist: every job ends at once,
// not downloaded, with a log line saying so.
class UnavailableAttachmentDownloadQueue final : public AttachmentDownloadQueue {
public:
    static constexpr const char* logName = "AttachmentDownloadQueue";

    QCoro::Task<bool> enqueue(AttachmentDownloadJob job) override;
};
