/*
 * Holds a composer's attachment queue and drives its uploads. Each change copies the current
 * state, edits the copy and publishes it through setState. New files, retries and stickers all end
 * in uploadFile, which marks the file as uploading, awaits the use case and then records either
 * completion or a failure. Removing or clearing files does not cancel an upload in flight; its
 * result is dropped because its local id is no longer listed.
 */
#include "features/file_upload/presentation/offered/attachment_upload_notifier.h"

#include "core/logging/dev_log.h"
#include "core/logging/exception_text.h"
#include "features/file_upload/domain/usecases/upload_file_use_case.h"
#include "features/file_upload/presentation/providers/file_upload_providers.h"
#include "framework/async/time_source.h"
#include "framework/state/ref.h"
#include "utils/common/sticker_asset_util.h"

#include <QFile>
#include <QThreadPool>

namespace {

// "photo.JPG" gives "jpg" and "a.tar.gz" gives "gz". A name without a dot is taken whole, so
// "README" gives "readme", and a trailing dot gives an empty string.
QString lowerExtension(const QString& name) {
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return (dot < 0 ? name : name.mid(dot + 1)).toLower();
}

} // namespace

AttachmentUploadState AttachmentUploadNotifier::build(Ref&) {
    // The uploader is read at the first upload: building it needs the upload server's
    // address, and a composer that never attaches must not depend on that setting.
    return {};
}

// The result points into the current state's list, so use it only until the next setState. Callers
// that go on to change the state copy the fields they need first.
const UploadedFile* AttachmentUploadNotifier::fileWithId(const QString& localId) const {
    for (const UploadedFile& file : state().files) {
        if (file.id == localId) {
            return &file;
        }
    }
    return nullptr;
}

bool AttachmentUploadNotifier::updateFile(const QString& localId,
                                          const std::function<void(UploadedFile&)>& change) {
    AttachmentUploadState next = state();
    for (UploadedFile& file : next.files) {
        if (file.id == localId) {
            // `change` runs on the copy and before this method returns, so the callers' lambdas
            // may capture locals by reference. An unknown id publishes nothing.
            change(file);
            setState(std::move(next));
            return true;
        }
    }
    return false;
}

QCoro::Task<void> AttachmentUploadNotifier::addFileAndUpload(QString fileName, QString filePath,
                                                             std::optional<qint64> fileSize,
                                                             FileSource source,
                                                             std::optional<FileUploadType> type,
                                                             std::optional<QJsonObject> payload) {
    const QString extension = lowerExtension(fileName);
    TimeSource& time = ref().timeSource();
    // Files added within the same millisecond would share a time stamp, so the counter keeps ids
    // distinct: 1000_0, then 1000_1. clear() leaves the counter running, which stops a late result
    // of an earlier upload from matching a newer file.
    const QString localId =
        QStringLiteral("%1_%2").arg(time.now().toMSecsSinceEpoch()).arg(idCounter_++);
    UploadedFile file;
    file.id = localId;
    file.filePath = filePath;
    file.fileName = fileName;
    file.fileSize = fileSize;
    file.mimeType = UploadedFile::getMimeTypeFromExtension(extension);
    file.type = UploadedFile::getFileTypeFromExtension(extension);
    file.source = source;
    file.uploadStatus = UploadStatus::pending;
    file.uploadProgress = 0.0;
    file.createdAt = time.now().toLocalTime();
    AttachmentUploadState next = state();
    next.files.append(file);
    setState(std::move(next));
    devLogAs<AttachmentUploadNotifier>(
        QStringLiteral("add %1 (%2, %3 bytes) id=%4")
            .arg(fileName, fileTypeName(file.type),
                 fileSize ? QString::number(*fileSize) : QStringLiteral("null"), localId));
    // The file has to be in the state by now, because uploadFile returns at once for an id that is
    // not listed.
    auto upload = uploadFile(localId, std::move(payload), type);
    co_await std::move(upload);
}

QCoro::Task<void> AttachmentUploadNotifier::uploadFile(QString localId,
                                                       std::optional<QJsonObject> payload,
                                                       std::optional<FileUploadType> type) {
    // Taken before the await, then tested after it and in the progress callback, before either
    // touches `this`.
    const LifetimeToken alive = guard();
    const UploadedFile* listed = fileWithId(localId);
    if (!listed) {
        co_return;
    }
    // Path and name are copied here because the updateFile that follows replaces the state
    // `listed` points into.
    const QString filePath = listed->filePath;
    const QString name = listed->fileName.value_or(QStringLiteral("file"));
    updateFile(localId, [](UploadedFile& f) { f.uploadStatus = UploadStatus::uploading; });

    UploadFileUseCase::Params params;
    params.filePath = filePath;
    params.fileName = name;
    params.typeOverride = type;
    params.payload = std::move(payload);
    // Progress can arrive after the file was removed; updateFile then finds no such id and changes
    // nothing.
    params.onProgress = [this, alive, localId](double fraction) {
        if (alive) {
            updateFile(localId, [fraction](UploadedFile& f) { f.uploadProgress = fraction; });
        }
    };

    std::optional<Result<UploadedFile>> result;
    QString thrown;
    try {
        // Reading the provider inside the try turns an exception from it into a failed file;
        // outside, the file would stay marked as uploading.
        if (!upload_) {
            upload_ = ref().read(uploadFileUseCaseProvider);
        }
        const std::shared_ptr<UploadFileUseCase> useCase = upload_;
        auto call = useCase->call(std::move(params));
        // Named first: GCC 12 mishandles a co_await inside a call's argument.
        Result<UploadedFile> outcome = co_await std::move(call);
        result.emplace(std::move(outcome));
    } catch (...) {
        thrown = exceptionText(std::current_exception());
        devLogAs<AttachmentUploadNotifier>(
            QStringLiteral("upload threw for %1: %2").arg(name, thrown));
    }
    if (!alive) {
        co_return;
    }
    if (!result) {
        // failFile raises a failure signal even for an id it cannot find, so a file removed during
        // the upload is filtered out first.
        if (fileWithId(localId)) {
            failFile(localId, thrown);
        }
        co_return;
    }
    if (const auto* success = result->success()) {
        const UploadedFile& uploaded = success->data;
        const bool stillListed = updateFile(localId, [&uploaded](UploadedFile& f) {
            f = f.copyWith({.fileSize = uploaded.fileSize,
                            .metadata = uploaded.metadata,
                            .mimeType = uploaded.mimeType,
                            .thumbnailUrl = uploaded.thumbnailUrl,
                            .uploadProgress = 1.0,
                            .uploadStatus = UploadStatus::completed,
                            .uploadUrl = uploaded.uploadUrl});
        });
        // Stopping here keeps `uploadedIds` from gaining an entry for a file that was removed
        // meanwhile.
        if (!stillListed) {
            co_return;
        }
        // The state is read again after updateFile; a copy taken before it would undo the
        // completed status.
        AttachmentUploadState next = state();
        next.uploadedIds.insert(localId, uploaded.id);
        setState(std::move(next));
        devLogAs<AttachmentUploadNotifier>(
            QStringLiteral("completed %1 apiId=%2").arg(name, uploaded.id));
        co_return;
    }
    if (fileWithId(localId)) {
        failFile(localId, result->failure()->message);
    }
}

// Publishes twice: first the file's message and status, then the failure signal. The second copy
// is taken after the first change, so it contains both.
void AttachmentUploadNotifier::failFile(const QString& localId, const QString& message) {
    QString name;
    updateFile(localId, [&message, &name](UploadedFile& f) {
        f = f.copyWith({.errorMessage = message, .uploadStatus = UploadStatus::failed});
        name = f.fileName.value_or(QString());
    });
    AttachmentUploadState next = state();
    next.lastFailure = UploadFailureSignal{message, ++failureCounter_};
    setState(std::move(next));
    devLogAs<AttachmentUploadNotifier>(QStringLiteral("failed %1: %2").arg(name, message));
}

QCoro::Task<void> AttachmentUploadNotifier::retryUpload(QString localId,
                                                        std::optional<FileUploadType> type,
                                                        std::optional<QJsonObject> payload) {
    const UploadedFile* listed = fileWithId(localId);
    // While a retry runs the status is uploading, so a second request for the same file returns
    // here and does not send it twice.
    if (!listed || listed->uploadStatus != UploadStatus::failed) {
        co_return;
    }
    const QString name = listed->fileName.value_or(QString());
    // uploadFile sets the status but not the progress, so without this reset the bar would resume
    // at the fraction where the last attempt ended.
    updateFile(localId, [](UploadedFile& f) { f.uploadProgress = 0.0; });
    devLogAs<AttachmentUploadNotifier>(QStringLiteral("retry %1 id=%2").arg(name, localId));
    auto upload = uploadFile(localId, std::move(payload), type);
    co_await std::move(upload);
}

void AttachmentUploadNotifier::removeFile(const QString& localId) {
    AttachmentUploadState next = state();
    // The upload id and the lock are keyed by the same local id and have to go together with the
    // file, or they would outlive it.
    next.files.removeIf([&localId](const UploadedFile& f) { return f.id == localId; });
    next.uploadedIds.remove(localId);
    next.lockedFileIds.remove(localId);
    setState(std::move(next));
    devLogAs<AttachmentUploadNotifier>(QStringLiteral("removed id=%1").arg(localId));
}

void AttachmentUploadNotifier::removeImages() {
    AttachmentUploadState next = state();
    int removed = 0;
    // The images' ids and locks are dropped while the images are still listed; after removeIf
    // nothing would tell which keys belonged to them.
    for (const UploadedFile& file : state().files) {
        if (file.type == FileType::image) {
            next.uploadedIds.remove(file.id);
            next.lockedFileIds.remove(file.id);
            ++removed;
        }
    }
    next.files.removeIf([](const UploadedFile& f) { return f.type == FileType::image; });
    setState(std::move(next));
    devLogAs<AttachmentUploadNotifier>(QStringLiteral("removed all images (%1)").arg(removed));
}

void AttachmentUploadNotifier::toggleSpotlightLock(const QString& localId) {
    // An id that is not listed is ignored, so the lock set gains no entry without a file.
    if (!fileWithId(localId)) {
        return;
    }
    AttachmentUploadState next = state();
    const bool locked = !next.lockedFileIds.contains(localId);
    if (locked) {
        next.lockedFileIds.insert(localId);
    } else {
        next.lockedFileIds.remove(localId);
    }
    setState(std::move(next));
    devLogAs<AttachmentUploadNotifier>(
        QStringLiteral("spotlight lock %1 id=%2")
            .arg(locked ? QStringLiteral("true") : QStringLiteral("false"), localId));
}

void AttachmentUploadNotifier::clear() {
    setState(AttachmentUploadState{});
    devLogAs<AttachmentUploadNotifier>(QStringLiteral("cleared"));
}

QCoro::Task<std::optional<StickerRejection>> AttachmentUploadNotifier::addStickerAndUpload(
    QString assetPath, QString stickerId, std::function<bool(qint64 size)> isTooLarge,
    int countLimit, std::optional<QJsonObject> payload, std::optional<FileUploadType> type) {
    // The sticker becomes a temporary file before the checks because the size test needs the size
    // that comes with it. Each rejection after this point therefore has to delete that file.
    const Result<StickerFile> materialized =
        StickerAssetUtil::materializeToTempFile(assetPath, stickerId, ref().timeSource());
    if (materialized.isFailure()) {
        // There is no file name yet at this point, so the sticker id serves as the display name.
        co_return StickerRejection{stickerId, StickerAttachRejection::unreadable};
    }
    const StickerFile sticker = *materialized.data();
    std::optional<StickerAttachRejection> reason;
    // Slots are tested before size, so a full queue reports noSlots even for a sticker that is
    // also too large. An empty `isTooLarge` skips the size test.
    if (state().remainingSlotsFor(countLimit) == 0) {
        reason = StickerAttachRejection::noSlots;
    } else if (isTooLarge && isTooLarge(sticker.size)) {
        reason = StickerAttachRejection::tooLarge;
    }
    if (!reason) {
        auto add = addFileAndUpload(sticker.name, sticker.path, sticker.size, FileSource::gallery,
                                    type, std::move(payload));
        co_await std::move(add);
        // Reached once the upload has ended, even if it failed; such a failure shows in the state,
        // not in this result.
        co_return std::nullopt;
    }
    const QString path = sticker.path;
    // The delete runs on a pool thread, which keeps this disk access off the calling thread. The
    // lambda owns a copy of the path because it may outlive this coroutine.
    QThreadPool::globalInstance()->start([path] { QFile::remove(path); });
    co_return StickerRejection{sticker.name, *reason};
}
