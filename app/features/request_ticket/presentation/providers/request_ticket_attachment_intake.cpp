/*
 * Turns picked files, dropped paths and a pasted clipboard image into attachments and hands them
 * to the upload queue named by the host's key. Each of the three entry points starts its own work
 * coroutine and passes it to stage, which logs an exception and reports it to the host instead of
 * letting it reach the caller. The work coroutines copy the host's lifetime token before they wait
 * and test it before they upload, because the owner can disappear while a dialog is open or a disk
 * is read.
 */
#include "features/request_ticket/presentation/providers/request_ticket_attachment_intake.h"

#include "core/logging/exception_text.h"
#include "features/file_upload/presentation/providers/file_upload_providers.h"
#include "framework/state/ref.h"
#include "shared/data_directories.h"
#include "utils/background/background_task.h"
#include "utils/files/file_picker.h"
#include "utils/format/util_file_size_formatter.h"
#include "utils/image/clipboard_image_util.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <QCoroSignal>

#include <stdexcept>

namespace request_ticket_intake {

namespace {

// Lower case and without the dot, the form in which hasImageExtension looks them up.
const QStringList kPreviewExtensions = {QStringLiteral("png"), QStringLiteral("jpg"),
                                        QStringLiteral("jpeg"), QStringLiteral("heic"),
                                        QStringLiteral("webp")};

QString sizeLabelOf(std::optional<qint64> size) {
    // An unknown size gives an empty label, while a size of 0 is still formatted.
    return size ? UtilFileSizeFormatter::format(*size) : QString();
}

// A local file as the ticket screens list it: its path is its id and its preview when the name
// is an image's.
RequestTicketAttachment localAttachment(const QString& path, const QString& name, qint64 size) {
    RequestTicketAttachment attachment;
    attachment.id = path;
    attachment.name = name;
    attachment.sizeLabel = sizeLabelOf(size);
    if (hasImageExtension(name)) {
        attachment.previewUrl = path;
    }
    attachment.localPath = path;
    attachment.size = size;
    return attachment;
}

} // namespace

bool hasImageExtension(const QString& name) {
    // Judges by the name alone and takes what follows the last dot: "photo.PNG" gives "png" and is
    // an image, "a.tar.gz" gives "gz" and is not, and "README" has no dot and is not.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot >= 0 && kPreviewExtensions.contains(name.mid(dot + 1).toLower());
}

RequestTicketAttachment attachmentOfPicked(const QString& path, const QString& name,
                                           std::optional<qint64> size) {
    RequestTicketAttachment attachment;
    attachment.name = name;
    attachment.sizeLabel = sizeLabelOf(size);
    attachment.size = size;
    // Without a path the id is made from name and size: "report.pdf" with 2048 bytes becomes
    // "report.pdf-2048", and an unknown size counts as 0. Two such files of equal name and size
    // therefore share an id. The local path stays unset, so startRequestTicketUploads passes over
    // the entry.
    if (path.isEmpty()) {
        attachment.id = name + QLatin1Char('-') + QString::number(size.value_or(0));
        return attachment;
    }
    attachment.id = path;
    attachment.localPath = path;
    if (hasImageExtension(name)) {
        attachment.previewUrl = path;
    }
    return attachment;
}

} // namespace request_ticket_intake

QCoro::Task<QList<RequestTicketAttachment>> pickRequestTicketAttachments() {
    QCoro::Task<QList<PickedFile>> picking = FilePicker::instance().pickFiles();
    const QList<PickedFile> picked = co_await picking;
    QList<RequestTicketAttachment> attachments;
    attachments.reserve(picked.size());
    for (const PickedFile& file : picked) {
        attachments.append(
            request_ticket_intake::attachmentOfPicked(file.path, file.name, file.size));
    }
    co_return attachments;
}

QCoro::Task<QList<RequestTicketAttachment>> requestTicketAttachmentsFromPaths(QStringList paths) {
    // Stat calls on a network share or a slow disk must not hold the window.
    QCoro::Task<QList<RequestTicketAttachment>> reading =
        runInBackground<QList<RequestTicketAttachment>>([paths = std::move(paths)] {
            QList<RequestTicketAttachment> attachments;
            attachments.reserve(paths.size());
            for (const QString& path : paths) {
                const QFileInfo info(path);
                // Folders and paths that do not exist are left out, and the rest of the list is
                // still read.
                if (!info.isFile()) {
                    continue;
                }
                const QString name = info.fileName();
                // Unlike the skip above, this ends the whole batch: no attachment of the list is
                // returned.
                if (name.isEmpty()) {
                    throw std::runtime_error("dropped path has no name: " + path.toStdString());
                }
                attachments.append(request_ticket_intake::localAttachment(path, name, info.size()));
            }
            return attachments;
        });
    QList<RequestTicketAttachment> attachments = co_await reading;
    co_return attachments;
}

QCoro::Task<std::optional<RequestTicketAttachment>> readClipboardImageAttachment() {
    QCoro::Task<Result<std::optional<PastedImage>>> reading = ClipboardImageUtil::readImage();
    const Result<std::optional<PastedImage>> read = co_await reading;
    const auto* success = read.success();
    // A failed read and a clipboard without an image give the same answer, which pasteWork turns
    // into false. Once there is an image, failures throw instead and are reported by stage.
    if (!success || !success->data) {
        co_return std::nullopt;
    }
    // Refers into `read`, which therefore has to live as long as `image` is used.
    const PastedImage& image = *success->data;
    const PastedImageNaming naming = ClipboardImageUtil::buildPastedImageNaming(image.extension);
    // Never the shared temporary folder: another local user could have put a link under this
    // predictable name there first.
    const QString folder = appTemporaryDirectory();
    if (folder.isEmpty()) {
        throw std::runtime_error("the private temporary folder is not available");
    }
    // Two pastes within one millisecond get the same name; neither may take the other's file.
    QString path = QDir(folder).filePath(naming.fileName);
    for (int n = 1; QFileInfo::exists(path); ++n) {
        // The number goes before the last dot: if "shot.png" exists, "shot_1.png" is tried, then
        // "shot_2.png". The base is everything up to the last dot, so further dots in the name
        // survive.
        const QString base = naming.fileName.section(QLatin1Char('.'), 0, -2);
        const QString suffix = naming.fileName.section(QLatin1Char('.'), -1);
        path = QDir(folder).filePath(QStringLiteral("%1_%2.%3").arg(base).arg(n).arg(suffix));
    }
    QFile out(path);
    // NewOnly makes the open fail when the file has come into being since the check above, so an
    // existing file is not overwritten. The file can be read and written by its owner only.
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                  QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        throw std::runtime_error(out.errorString().toStdString());
    }
    // A short write counts as a failure too, and flush brings out errors that buffering would hide
    // until close. The reason is copied before remove, which resets the file's error; removing
    // keeps a partial image from staying behind.
    if (out.write(image.bytes) != image.bytes.size() || !out.flush()) {
        const std::string reason = out.errorString().toStdString();
        out.remove();
        throw std::runtime_error(reason);
    }
    out.close();
    RequestTicketAttachment attachment;
    // On success the file stays on disk, since its path serves as id, preview and upload source.
    attachment.id = path;
    attachment.name = naming.displayName;
    attachment.sizeLabel = UtilFileSizeFormatter::format(image.bytes.size());
    attachment.previewUrl = path;
    attachment.localPath = path;
    attachment.size = image.bytes.size();
    co_return attachment;
}

void startRequestTicketUploads(const QList<RequestTicketAttachment>& attachments,
                               FileUploadType type, AttachmentUploadNotifier& uploader) {
    for (const RequestTicketAttachment& attachment : attachments) {
        // The queue needs both a path and a size. A size of 0 is a known size and does not lead to
        // a skip.
        if (!attachment.localPath || !attachment.size) {
            continue;
        }
        // Not awaited: the queue records each outcome, and the batch uploads side by side.
        QCoro::Task<void> started = uploader.addFileAndUpload(
            attachment.name, *attachment.localPath, *attachment.size, FileSource::file, type);
        // Dropping a QCoro task does not stop its coroutine, which runs on to its end.
        Q_UNUSED(started);
    }
}

RequestTicketAttachmentIntake::RequestTicketAttachmentIntake(Ref& ref, Host host)
    : ref_(ref), host_(std::move(host)) {
}

// Looked up on each call instead of being stored, so that no reference to the queue has to outlast
// a wait.
AttachmentUploadNotifier& RequestTicketAttachmentIntake::attachmentUploader() const {
    return ref_.read(attachmentUploadNotifierProvider(host_.uploadKey));
}

// Uses its parameters and no member, so it can finish after the intake is gone. `work` is already
// running when it arrives; an exception from it surfaces at the co_await. `message` is kept as a
// bare pointer and must outlive the coroutine, as the constants passed by the callers do.
QCoro::Task<bool> RequestTicketAttachmentIntake::stage(const char* message, DevLogger log,
                                                       LifetimeToken alive,
                                                       std::function<void(const QString&)> report,
                                                       QCoro::Task<bool> work) {
    std::exception_ptr error;
    try {
        const bool answer = co_await work;
        co_return answer;
    } catch (...) {
        error = std::current_exception();
    }
    const QString line = QString::fromLatin1(message) + QStringLiteral(": ") + exceptionText(error);
    log(line);
    // The log line is written in either case, but the host's callback may reach into an owner that
    // no longer exists, so it runs only while the token holds.
    if (alive && report) {
        report(line);
    }
    // A failure answers true: for a paste, false means that there was no image to take, and here
    // the error has been reported already.
    co_return true;
}

QCoro::Task<void> RequestTicketAttachmentIntake::pickAttachments() {
    QCoro::Task<bool> staging = stage(request_ticket_intake::pickFailed, host_.log, host_.alive,
                                      host_.reportAttachmentError, pickWork());
    co_await staging;
}

QCoro::Task<void> RequestTicketAttachmentIntake::dropAttachments(QStringList paths) {
    QCoro::Task<bool> staging = stage(request_ticket_intake::dropFailed, host_.log, host_.alive,
                                      host_.reportAttachmentError, dropWork(std::move(paths)));
    co_await staging;
}

QCoro::Task<bool> RequestTicketAttachmentIntake::pasteImage() {
    QCoro::Task<bool> staging = stage(request_ticket_intake::pasteFailed, host_.log, host_.alive,
                                      host_.reportAttachmentError, pasteWork());
    const bool answer = co_await staging;
    co_return answer;
}

QCoro::Task<bool> RequestTicketAttachmentIntake::pickWork() {
    // Copied into the coroutine, because `host_` may be gone with the intake by the time the
    // picker answers.
    const LifetimeToken alive = host_.alive;
    QCoro::Task<QList<RequestTicketAttachment>> picking = pickRequestTicketAttachments();
    const QList<RequestTicketAttachment> picked = co_await picking;
    if (!alive) {
        co_return true;
    }
    QCoro::Task<void> handing = upload(picked);
    co_await handing;
    co_return true;
}

QCoro::Task<bool> RequestTicketAttachmentIntake::dropWork(QStringList paths) {
    const LifetimeToken alive = host_.alive;
    QCoro::Task<QList<RequestTicketAttachment>> reading =
        requestTicketAttachmentsFromPaths(std::move(paths));
    const QList<RequestTicketAttachment> dropped = co_await reading;
    if (!alive) {
        co_return true;
    }
    QCoro::Task<void> handing = upload(dropped);
    co_await handing;
    co_return true;
}

QCoro::Task<bool> RequestTicketAttachmentIntake::pasteWork() {
    const LifetimeToken alive = host_.alive;
    QCoro::Task<std::optional<RequestTicketAttachment>> reading = readClipboardImageAttachment();
    const std::optional<RequestTicketAttachment> pasted = co_await reading;
    // Tested before the token, so the answer tells whether an image was found even when the owner
    // has gone; in that case the image is not uploaded.
    if (!pasted) {
        co_return false;
    }
    if (alive) {
        QCoro::Task<void> handing = upload({*pasted});
        co_await handing;
    }
    co_return true;
}

QCoro::Task<void>
RequestTicketAttachmentIntake::upload(QList<RequestTicketAttachment> attachments) {
    const LifetimeToken alive = host_.alive;
    qsizetype next = 0;
    // The token is tested again after every pause, before any member is used. `next` carries the
    // position across pauses: if the first slice handed over 200 of 500 files, the next one goes
    // on at index 200.
    while (alive && next < attachments.size()) {
        // Every add copies the queue's list: a large drop is handed over in slices of about a
        // millisecond, so the window keeps painting; a usual batch goes in one slice, at once.
        QElapsedTimer slice;
        slice.start();
        AttachmentUploadNotifier& uploader = attachmentUploader();
        while (next < attachments.size() && slice.nsecsElapsed() < kUploadSliceNs) {
            startRequestTicketUploads({attachments.at(next++)}, host_.uploadType, uploader);
        }
        // A zero timer gives the event loop a turn before the next slice. After the last file
        // there is no pause, so a batch that fits one slice is handed over without waiting.
        if (next < attachments.size()) {
            QTimer turn;
            turn.setSingleShot(true);
            turn.start(0);
            co_await qCoro(&turn, &QTimer::timeout);
        }
    }
}

void RequestTicketAttachmentIntake::retryAttachment(const QString& fileId) {
    // The queue reports how the retry went.
    QCoro::Task<void> retrying = attachmentUploader().retryUpload(fileId, host_.uploadType);
    Q_UNUSED(retrying);
}

void RequestTicketAttachmentIntake::removeAttachment(const QString& fileId) {
    attachmentUploader().removeFile(fileId);
}
