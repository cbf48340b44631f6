#pragma once

#include "core/logging/dev_log.h"
#include "features/file_upload/domain/entities/file_upload_type.h"
#include "features/file_upload/presentation/offered/attachment_upload_notifier.h"
#include "features/request_ticket/domain/entities/request_ticket_attachment.h"
#include "framework/state/lifetime_guard.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class Ref;

// Files the user picks, drops or pastes, as ticket attachments. A picked entry without a
// path keeps its name and size but is never uploaded; a preview only for "png", "jpg",
// "jpeg", "heic" and "webp" (compared lower-cased after the last "."). A staged file has no
// server attachment, so the viewer reads it from disk and nothing else.
namespace request_ticket_intake {

// Whether a file of this name gets a preview.
bool hasImageExtension(const QString& name);

// One entry of the open dialog: the path is its id, else the name, "-" and the size.
RequestTicketAttachment attachmentOfPicked(const QString& path, const QString& name,
                                           std::optional<qint64> size);

// The log lines of the three entries.
inline constexpr char pickFailed[] = "attachment pick failed";
inline constexpr char dropFailed[] = "attachment drop failed";
inline constexpr char pasteFailed[] = "pasted image could not be staged";

} // namespace request_ticket_intake

// Opens the file picker (any type, several at once, contents unread); empty when cancelled.
QCoro::Task<QList<RequestTicketAttachment>> pickRequestTicketAttachments();

// The files at the dropped paths, in their order; paths where no file exists (folders among
// them) are left out. Existence and lengths are read on a pool thread. A path without any
// segment fails the whole drop.
QCoro::Task<QList<RequestTicketAttachment>> requestTicketAttachmentsFromPaths(QStringList paths);

// The pasteboard's image written to the application's private temporary folder ("image_" and
// the epoch milliseconds) and flushed. Nothing when the pasteboard holds no image or cannot be
// read; throws when the image cannot be written (no private folder among the causes).
QCoro::Task<std::optional<RequestTicketAttachment>> readClipboardImageAttachment();

// Starts the upload of every attachment with a local path and a size, in list order, without
// waiting: the whole batch is pending at once and the queue reports each outcome.
void startRequestTicketUploads(const QList<RequestTicketAttachment>& attachments,
                               FileUploadType type, AttachmentUploadNotifier& uploader);

// The staging shared by the ticket form, the create-task sheet and the comment composer. The
// host notifier owns one and forwards its entries; the staged files live in the host's upload
// queue, which the host listens to for as long as it lives. After every await the host's
// guard is tested first: a host gone while the picker, the file system or the pasteboard was
// awaited gets nothing uploaded and nothing reported.
class RequestTicketAttachmentIntake {
public:
    struct Host {
        AttachmentUploadKey uploadKey;
        FileUploadType uploadType = FileUploadType::workRequest;
        // The host's log name: staging failures are written under it.
        DevLogger log{""};
        // Sets the host's error to "file_upload_error"; the message is for the log only.
        std::function<void(const QString& message)> reportAttachmentError;
        // The host notifier's guard().
        LifetimeToken alive;
    };

    // `ref` is the host's own (its build's); the queue is read through it.
    RequestTicketAttachmentIntake(Ref& ref, Host host);

    QCoro::Task<void> pickAttachments();
    QCoro::Task<void> dropAttachments(QStringList paths);
    // False only when the pasteboard held no image (the paste then goes to the text).
    QCoro::Task<bool> pasteImage();
    // Ids are the queue's (`UploadedFile::id`).
    void retryAttachment(const QString& fileId);
    void removeAttachment(const QString& fileId);

    // The host's queue, read, not watched.
    AttachmentUploadNotifier& attachmentUploader() const;
    const Host& host() const { return host_; }

    // The error a host records for any staging failure.
    static constexpr char errorKey[] = "file_upload_error";

private:
    // Awaits `work`; a throw is logged under the host's name with `message` and, while the host
    // lives, reported. Gives the work's answer, or true after a throw.
    static QCoro::Task<bool> stage(const char* message, DevLogger log, LifetimeToken alive,
                                   std::function<void(const QString&)> report,
                                   QCoro::Task<bool> work);
    QCoro::Task<bool> pickWork();
    QCoro::Task<bool> dropWork(QStringList paths);
    QCoro::Task<bool> pasteWork();
    // Hands the files to the queue; nothing once the host is gone. Completes when all are in.
    QCoro::Task<void> upload(QList<RequestTicketAttachment> attachments);

    static constexpr qint64 kUploadSliceNs = 1'000'000;

    Ref& ref_;
    Host host_;
};
