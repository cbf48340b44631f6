/*
 * Picks attachments out of chat messages and hands them to a download queue, at most once per id.
 * On a catch-up the caller gets a time from catchUpFloor, narrows messages with rowsAboveFloor and
 * eligibleAttachments, and passes the result to downloadEligible, which applies the user's toggles
 * and starts the jobs. The set of offered ids is shared by pointer between the service and its
 * running coroutines, so member coroutines copy what they need before they first suspend. The set
 * has no lock, so calls belong on one thread.
 */
#include "features/conversation/data/services/attachment_auto_download_service.h"

#include "core/logging/exception_text.h"

#include "core/logging/dev_log.h"
#include "core/types/json_fields.h"
#include "features/attachment/data/repositories/data_storage_repository.h"
#include "utils/common/util_attachment_extension.h"

#include <exception>
#include <vector>

namespace {

// Converts to UTC with milliseconds so that times from different sources can be compared directly
// in the log; an empty optional prints "none".
QString timeText(const std::optional<QDateTime>& time) {
    return time ? time->toUTC().toString(Qt::ISODateWithMs) : QStringLiteral("none");
}

QString flagText(bool flag) {
    return flag ? QStringLiteral("true") : QStringLiteral("false");
}

// The comparison is exact and case-sensitive: "jpg" matches the lists below, while "JPG" or ".jpg"
// would match nothing and fall through to the documents toggle.
bool isIn(const QString& extension, std::initializer_list<const char*> list) {
    for (const char* entry : list) {
        if (extension == QLatin1String(entry)) {
            return true;
        }
    }
    return false;
}

bool isAudioExtension(const QString& extension) {
    return isIn(extension, {"mp3", "m4a", "wav", "ogg", "opus", "aac", "flac", "amr"});
}

bool isPhotoExtension(const QString& extension) {
    return isIn(extension,
                {"jpg", "jpeg", "png", "gif", "webp", "bmp", "heic", "heif", "svg", "tiff", "ico"});
}

bool isVideoExtension(const QString& extension) {
    return isIn(extension, {"mp4", "mov", "avi", "mkv", "webm", "m4v", "wmv", "3gp"});
}

// One hand-off; its failure is logged and never reaches the batch.
QCoro::Task<void> handOff(AttachmentAutoDownloadService::Enqueue enqueue,
                          AttachmentDownloadJob job) {
    // The exception is carried out of the handler and logged afterwards. As nothing is rethrown,
    // downloadEligible can await the hand-offs in turn without one failure cutting the loop short.
    std::exception_ptr failure;
    try {
        // Both arguments were taken by value, so the callable and the job live in this coroutine's
        // frame for as long as the queue's task is suspended.
        QCoro::Task<bool> queued = enqueue(job);
        co_await queued;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        devLogAs<AttachmentAutoDownloadService>(
            QStringLiteral("[AttachmentAutoDownload] hand-off failed for %1: %2")
                .arg(job.attachmentId, exceptionText(failure)));
    }
}

} // namespace

AttachmentAutoDownloadService::AttachmentAutoDownloadService(
    Enqueue enqueue, std::shared_ptr<DataStorageRepository> settings)
    : enqueue_(std::move(enqueue)), settings_(std::move(settings)),
      offered_(std::make_shared<QSet<QString>>()) {
}

QList<Attachment>
AttachmentAutoDownloadService::eligibleAttachments(const QList<ChatMessage>& messages) {
    QList<Attachment> eligible;
    for (const ChatMessage& message : messages) {
        // Any self-destruct window excludes the message, even a value of 0, because only the
        // presence of the optional is tested.
        if (message.isDeleted || message.autoDeleteSeconds.has_value()) {
            continue;
        }
        if (message.messageType != MessageType::image && message.messageType != MessageType::file &&
            message.messageType != MessageType::audio) {
            continue;
        }
        // The message type alone decides here; the type and extension of each attachment are
        // looked at later, in toggleAllows.
        eligible.append(message.attachments);
    }
    return eligible;
}

QList<ChatMessage> AttachmentAutoDownloadService::rowsAboveFloor(const QList<ChatMessage>& messages,
                                                                 const QDateTime& floor) {
    QList<ChatMessage> above;
    for (const ChatMessage& message : messages) {
        // A message stamped exactly at the floor is left out: with a floor of 12:00:00.000, one at
        // 12:00:00.001 is the earliest that passes. Rows without a valid time are dropped, since
        // they cannot be placed on either side.
        if (message.timestamp.isValid() && message.timestamp > floor) {
            above.append(message);
        }
    }
    return above;
}

// The order of the tests settles mixed cases. An audio attachment named "a.mp4" follows the audio
// toggle, a video attachment named "a.jpg" follows photos, and a video with an unlisted extension
// still follows videos.
bool AttachmentAutoDownloadService::toggleAllows(const Attachment& attachment,
                                                 const AutoDownloadSettings& settings) {
    const QString extension = UtilAttachmentExtension::resolve(
        attachment.fileName.value_or(QString()), attachment.fileUrl);
    if (attachment.type == AttachmentType::audio || isAudioExtension(extension)) {
        return settings.audio;
    }
    if (isPhotoExtension(extension)) {
        return settings.photos;
    }
    if (isVideoExtension(extension) || attachment.type == AttachmentType::video) {
        return settings.videos;
    }
    // An image without a photo extension counts as a document.
    return settings.documentsAndFiles;
}

bool AttachmentAutoDownloadService::wasOffered(const QString& attachmentId) const {
    return offered_->contains(attachmentId);
}

QCoro::Task<QDateTime> AttachmentAutoDownloadService::catchUpStartedAt() {
    // The local copy keeps the repository alive across the wait even if the service is destroyed
    // meanwhile; no member may be touched after the co_await.
    std::shared_ptr<DataStorageRepository> settings = settings_;
    QCoro::Task<QDateTime> reading = settings->ensureAutoDownloadCatchUpFrom();
    const QDateTime moment = co_await reading;
    co_return moment;
}

QCoro::Task<std::optional<QDateTime>>
AttachmentAutoDownloadService::catchUpFloor(std::optional<MessageCursor> cursor, QString slug) {
    std::shared_ptr<DataStorageRepository> settings = settings_;
    std::exception_ptr failure;
    std::optional<QDateTime> floor;
    try {
        QCoro::Task<QDateTime> reading = settings->ensureAutoDownloadCatchUpFrom();
        const QDateTime device = co_await reading;
        // Stays empty when there is no cursor, which leaves the device moment as the floor.
        std::optional<QDateTime> cursorTime;
        if (cursor) {
            cursorTime = json_fields::parseUtcDateTime(cursor->updatedSince);
        }
        // Takes the later of the two times. With a device moment of 10:00, a cursor at 09:00 gives
        // 10:00 and a cursor at 11:00 gives 11:00, so a cursor older than the device moment never
        // widens the range.
        floor = (cursorTime && *cursorTime > device) ? *cursorTime : device;
        devLogAs<AttachmentAutoDownloadService>(
            QStringLiteral("auto-download catch-up floor %1 (cursor=%2 device=%3) in %4")
                .arg(timeText(floor), timeText(cursorTime), timeText(device), slug));
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        devLogAs<AttachmentAutoDownloadService>(
            QStringLiteral("auto-download catch-up floor unavailable — skipping catch-up: %1")
                .arg(exceptionText(failure)));
        // An empty result means "no floor known", and is kept apart from a very old floor, which
        // would let nearly everything through.
        co_return std::nullopt;
    }
    co_return floor;
}

QCoro::Task<void> AttachmentAutoDownloadService::downloadEligible(QList<Attachment> attachments) {
    if (attachments.isEmpty()) {
        co_return;
    }
    // Copied first: the service may go while the hand-offs wait for their jobs.
    std::shared_ptr<DataStorageRepository> settingsRepository = settings_;
    std::shared_ptr<QSet<QString>> offered = offered_;
    const Enqueue enqueue = enqueue_;

    std::optional<AutoDownloadSettings> settings;
    std::exception_ptr failure;
    try {
        // Read afresh for each batch, so a changed toggle takes effect with the next call.
        settings = settingsRepository->loadAutoDownloadSettings();
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        devLogAs<AttachmentAutoDownloadService>(
            QStringLiteral("[AttachmentAutoDownload] settings unavailable — batch skipped: %1")
                .arg(exceptionText(failure)));
        co_return;
    }
    if (!settings->anyOn()) {
        devLogAs<AttachmentAutoDownloadService>(
            QStringLiteral("[AttachmentAutoDownload] every toggle OFF — %1 attachment(s) skipped")
                .arg(attachments.size()));
        co_return;
    }

    QList<AttachmentDownloadJob> jobs;
    for (const Attachment& attachment : attachments) {
        // Because ids are inserted as the loop runs, this also catches an attachment listed twice
        // in the same batch.
        if (offered->contains(attachment.id) || attachment.isPurged) {
            continue;
        }
        // An attachment refused by its toggle is not recorded as offered, so it can still be taken
        // by a later call once the toggle is on.
        if (!toggleAllows(attachment, *settings)) {
            continue;
        }
        // Recorded before the hand-off starts, so an overlapping call cannot queue the same id
        // again. The id stays in the set even if the download fails.
        offered->insert(attachment.id);
        jobs.append(
            AttachmentDownloadJob::forAttachment(attachment, AttachmentDownloadKind::automatic));
    }
    // Written before the hand-offs begin, so the first number counts jobs about to be offered, not
    // finished downloads. Five attachments of which two pass give "queued 2/5".
    devLogAs<AttachmentAutoDownloadService>(
        QStringLiteral("[AttachmentAutoDownload] queued %1/%2 (toggles photos=%3 videos=%4 "
                       "files=%5 audio=%6)")
            .arg(jobs.size())
            .arg(attachments.size())
            .arg(flagText(settings->photos), flagText(settings->videos),
                 flagText(settings->documentsAndFiles), flagText(settings->audio)));
    if (jobs.isEmpty()) {
        co_return;
    }

    // Every hand-off starts now; each then waits for its own job to end.
    std::vector<QCoro::Task<void>> handOffs;
    handOffs.reserve(static_cast<std::size_t>(jobs.size()));
    for (const AttachmentDownloadJob& job : jobs) {
        handOffs.push_back(handOff(enqueue, job));
    }
    // The tasks are already running, so awaiting them one after another takes about as long as the
    // slowest, not the sum: jobs of 2, 5 and 3 seconds end this loop after about 5.
    for (QCoro::Task<void>& running : handOffs) {
        co_await running;
    }
}
