#pragma once

#include "features/attachment/domain/entities/attachment_download_job.h"
#include "features/attachment/domain/entities/attachment_download_state.h"

#include <QCoroTask>

#include <functional>

// The download queue of attachments, keyed by attachment id.
class AttachmentDownloadQueue {
public:
    using StateListener = std::function<void(const AttachmentDownloadQueueState&)>;

    virtual ~AttachmentDownloadQueue() = default;

    // Queues the job (a known attachment's job is only promoted, manual before auto) and
    // completes when the job ends: true when the file was saved. An auto job for an
    // attachment the user paused completes at once with false.
    virtual QCoro::Task<bool> enqueue(AttachmentDownloadJob job) = 0;
    // Stops the download of `attachmentId`, keeping what is stored.
    virtual void pause(const QString& attachmentId) = 0;
    // Drops these outcomes (by sequence) from the pending ones.
    virtual void acknowledgeOutcomes(const QList<AttachmentDownloadOutcome>& outcomes) = 0;
    // Drops every job and every partial file (logout).
    virtual QCoro::Task<void> abandonAll() = 0;

    virtual const AttachmentDownloadQueueState& state() const = 0;
    // The one receiver of every state change (replaces the previous one).
    virtual void setStateListener(StateListener listener) = 0;
};
