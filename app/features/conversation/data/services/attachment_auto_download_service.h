#pragma once

#include "features/attachment/domain/entities/attachment.h"
#include "features/attachment/domain/entities/attachment_download_job.h"
#include "features/attachment/domain/entities/auto_download_settings.h"
#include "features/conversation/domain/entities/chat_message.h"
#include "features/conversation/domain/entities/message_cursor.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class DataStorageRepository;

// Decides which attachments of incoming messages are downloaded without the user asking
// and hands them to the download queue as automatic jobs. An attachment is offered at
// most once for the life of the service, whatever became of its download. Nothing here
// throws to its callers.
class AttachmentAutoDownloadService {
public:
    static constexpr const char* logName = "AttachmentAutoDownloadService";

    // The queue's enqueue: completes when the job ends.
    using Enqueue = std::function<QCoro::Task<bool>(AttachmentDownloadJob)>;

    AttachmentAutoDownloadService(Enqueue enqueue, std::shared_ptr<DataStorageRepository> settings);

    // Attachments, in order, of messages that are not deleted, have no self-destruct window
    // and are image, file or audio messages.
    static QList<Attachment> eligibleAttachments(const QList<ChatMessage>& messages);
    // Messages whose timestamp is strictly after `floor`, in order.
    static QList<ChatMessage> rowsAboveFloor(const QList<ChatMessage>& messages,
                                             const QDateTime& floor);
    // Which toggle decides for the attachment (by type and extension).
    static bool toggleAllows(const Attachment& attachment, const AutoDownloadSettings& settings);

    // The moment this device started auto-downloading (stored on first use). Throws what
    // the settings store throws.
    QCoro::Task<QDateTime> catchUpStartedAt();
    // The newer of the cursor's time and the device moment; nothing when it cannot be had,
    // and the caller then downloads nothing for this catch-up.
    QCoro::Task<std::optional<QDateTime>> catchUpFloor(std::optional<MessageCursor> cursor,
                                                       QString slug);
    // Offers the attachments the toggles allow and waits until every hand-off has ended.
    QCoro::Task<void> downloadEligible(QList<Attachment> attachments);

    bool wasOffered(const QString& attachmentId) const;

private:
    // Shared with running coroutines so they never reach through a dead service.
    Enqueue enqueue_;
    std::shared_ptr<DataStorageRepository> settings_;
    std::shared_ptr<QSet<QString>> offered_;
};
