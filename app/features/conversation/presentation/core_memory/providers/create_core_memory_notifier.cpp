/*
 * Keeps the form of one memory or announcement, uploads its files and turns it into a create,
 * update or send request. Edits go through copyWith and setState, so the flags that allow a
 * submission are computed from the latest state and not stored. For an existing item,
 * hydrateFromExisting must run first and lockBaseline after it, since canRecord then asks for a
 * difference from that baseline. Uploads run beside the editing: a file is known by its local id,
 * and uploadedFileIds leads from there to the server's id. Submissions set submitting, build the
 * request before they wait, and end in foldResult. After a wait, a lifetime token is checked
 * before the notifier is touched again.
 */
#include "features/conversation/presentation/core_memory/providers/create_core_memory_notifier.h"

#include "core/logging/dev_log.h"
#include "features/conversation/data/models/core_memory_model.h"
#include "features/conversation/domain/entities/core_memory.h"
#include "features/conversation/domain/usecases/create_core_memory_use_case.h"
#include "features/conversation/domain/usecases/send_core_memory_use_case.h"
#include "features/conversation/domain/usecases/update_core_memory_use_case.h"
#include "features/conversation/presentation/core_memory/providers/core_memory_providers.h"
#include "features/conversation/presentation/report/providers/report_providers.h"
#include "features/file_upload/domain/usecases/upload_file_use_case.h"
#include "features/file_upload/presentation/providers/file_upload_providers.h"
#include "framework/async/time_source.h"
#include "framework/state/ref.h"
#include "utils/common/apply_change.h"

#include <QSet>

#include <algorithm>

namespace {

void logEditor(const QString& line) {
    devLogAs<CreateCoreMemoryNotifier>(QStringLiteral("CreateCoreMemoryNotifier: ") + line);
}

// Takes the part after the last dot in lower case: "Photo.JPG" gives "jpg" and "a.tar.gz" gives
// "gz". A name without a dot, or one that ends in a dot, gives an empty string.
QString extensionOf(const QString& name) {
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot + 1).toLower();
}

// Same length and every id of the second in the first.
bool sameIds(const QStringList& first, const QStringList& second) {
    // The size check catches a removed id, which the one-way lookup below would miss: [a, b]
    // against [a] differs here. Order does not count, so [a, b] and [b, a] are the same.
    if (first.size() != second.size()) {
        return false;
    }
    const QSet<QString> have(first.begin(), first.end());
    return std::all_of(second.begin(), second.end(),
                       [&](const QString& id) { return have.contains(id); });
}

// A file counts as uploading from the moment it is added, because pending is included. Otherwise a
// submission could slip in before the transfer starts and leave the file out.
bool uploading(const UploadedFile& file) {
    return file.uploadStatus == UploadStatus::pending ||
           file.uploadStatus == UploadStatus::uploading;
}

} // namespace

QString coreMemorySubmitKindName(CoreMemorySubmitKind kind) {
    switch (kind) {
    case CoreMemorySubmitKind::draft:
        return QStringLiteral("draft");
    case CoreMemorySubmitKind::record:
        return QStringLiteral("record");
    case CoreMemorySubmitKind::sendNow:
        return QStringLiteral("sendNow");
    }
    // Reached only by a value outside the enumeration. A new kind needs its own case above, or its
    // log lines carry an empty name.
    return {};
}

// Works on a copy, so the state it is called on stays as it was. Fields the change leaves unset
// keep their value, which is why a plain optional cannot empty a field by itself: scheduledAt,
// submitting and error have a clear flag for that. storedAudience has no flag; its double optional
// does the same job, a set outer one with an empty inner one meaning "remove it".
CreateCoreMemoryState CreateCoreMemoryState::copyWith(const CreateCoreMemoryChange& change) const {
    CreateCoreMemoryState next = *this;
    applyChange(next.type, change.type);
    applyChange(next.audience, change.audience);
    applyChange(next.storedAudience, change.storedAudience);
    applyChange(next.audienceUserIds, change.audienceUserIds);
    applyChange(next.audienceDepartmentIds, change.audienceDepartmentIds);
    applyChange(next.title, change.title);
    applyChange(next.content, change.content);
    applyChange(next.scheduledAt, change.scheduledAt, change.clearScheduledAt);
    applyChange(next.attachments, change.attachments);
    applyChange(next.uploadedFileIds, change.uploadedFileIds);
    applyChange(next.initialUploadIds, change.initialUploadIds);
    applyChange(next.tagIds, change.tagIds);
    applyChange(next.hasContent, change.hasContent);
    applyChange(next.submitting, change.submitting, change.clearSubmitting);
    applyChange(next.successClose, change.successClose);
    applyChange(next.error, change.error, change.clearError);
    applyChange(next.forceToRead, change.forceToRead);
    applyChange(next.baseline, change.baseline);
    applyChange(next.editingStatus, change.editingStatus);
    return next;
}

// False for an empty list, so a form without files is not held back.
bool CreateCoreMemoryState::hasPendingUploads() const {
    return std::any_of(attachments.begin(), attachments.end(), uploading);
}

bool CreateCoreMemoryState::hasFailedUploads() const {
    return std::any_of(attachments.begin(), attachments.end(), [](const UploadedFile& file) {
        return file.uploadStatus == UploadStatus::failed;
    });
}

// Tests the department pick alone: department with no ids fails, department with [d1] passes, and
// the other picks pass whatever their lists hold.
bool CreateCoreMemoryState::canSubmitAudience() const {
    return audience != CoreMemoryAudiencePick::department || !audienceDepartmentIds.isEmpty();
}

// Compares the form with the values lockBaseline stored. Tag, user, department and upload ids go
// through sameIds, so picking the same ones in another order is no change.
bool CreateCoreMemoryState::hasChanges() const {
    if (!baseline) {
        return false;
    }
    const CoreMemoryEditBaseline& was = *baseline;
    // A file uploaded in this editor is a change by itself, because its id goes into
    // uploadedFileIds and never into initialUploadIds. The item's own files are completed too, but
    // they are not in that map and so do not count here.
    const bool uploadedHere =
        std::any_of(attachments.begin(), attachments.end(), [&](const UploadedFile& file) {
            return file.uploadStatus == UploadStatus::completed &&
                   uploadedFileIds.contains(file.id);
        });
    return uploadedHere || !sameIds(initialUploadIds, was.uploadIds) || title != was.title ||
           content != was.content || type != was.type || audience != was.audience ||
           storedAudience != was.storedAudience || scheduledAt != was.scheduledAt ||
           forceToRead != was.forceToRead || !sameIds(audienceDepartmentIds, was.departmentIds) ||
           !sameIds(audienceUserIds, was.userIds) || !sameIds(tagIds, was.tagIds);
}

// A failed upload blocks as much as a running one: the member has to retry or remove the file
// first. With content present, two completed files and one failed, the result is false until that
// third file is dealt with.
bool CreateCoreMemoryState::canSendNow() const {
    return !submitting && !hasPendingUploads() && !hasFailedUploads() && hasContent &&
           canSubmitAudience();
}

// Without a baseline the form counts as new and needs no change. With one, an untouched item
// cannot be recorded again, though canSendNow still lets it be sent.
bool CreateCoreMemoryState::canRecord() const {
    return canSendNow() && (!baseline || hasChanges());
}

// No status means the form was not filled from an existing item, which counts as a draft. Any
// status other than "draft" gives false.
bool CreateCoreMemoryState::isDraftEditable() const {
    return !editingStatus || *editingStatus == QLatin1String("draft");
}

QList<UploadedFile> CreateCoreMemoryState::imageAttachments() const {
    QList<UploadedFile> images;
    for (const UploadedFile& file : attachments) {
        if (file.type == FileType::image) {
            images.append(file);
        }
    }
    return images;
}

// The exact complement of imageAttachments: audio and every other kind land here, so each
// attachment is in one of the two lists and none is in both. Both keep the order of the
// attachments.
QList<UploadedFile> CreateCoreMemoryState::fileAttachments() const {
    QList<UploadedFile> files;
    for (const UploadedFile& file : attachments) {
        if (file.type != FileType::image) {
            files.append(file);
        }
    }
    return files;
}

CreateCoreMemoryState CreateCoreMemoryNotifier::build(Ref& ref) {
    time_ = &ref.timeSource();
    // A rebuild is a new, empty editor.
    editingId_.reset();
    // Parts handed to the constructor are kept and the providers are not asked for them. Otherwise
    // the upload use case is left out here and fetched by uploadOne.
    if (!given_) {
        parts_.create = ref.read(createCoreMemoryUseCaseProvider);
        parts_.update = ref.read(updateCoreMemoryUseCaseProvider);
        parts_.send = ref.read(sendCoreMemoryUseCaseProvider);
        // The container is captured by reference, so it has to outlive this callback.
        parts_.onSuccess = [&container = ref.container()] { reloadCoreMemoryLists(container); };
    }
    return CreateCoreMemoryState{};
}

// Falls back to the system clock as long as build has not set the time source.
QDateTime CreateCoreMemoryNotifier::now() const {
    return time_ ? time_->now() : QDateTime::currentDateTime();
}

// Builds "<microseconds>-<counter>": at 1700000000000 ms the first id is "1700000000000000-1". The
// clock value has millisecond steps, so the counter is what makes ids from the same millisecond
// differ. build does not reset it.
QString CreateCoreMemoryNotifier::nextLocalId() {
    // The counter keeps two files added in the same microsecond apart.
    const qint64 micros = now().toMSecsSinceEpoch() * 1000;
    return QStringLiteral("%1-%2").arg(micros).arg(++localIdCounter_);
}

// Fills the form from an existing item and remembers its id, which makes submit update instead of
// create and lets sendNow run. It takes no baseline: call lockBaseline afterwards, or hasChanges
// stays false and canRecord treats the form as a new one.
void CreateCoreMemoryNotifier::hydrateFromExisting(const CoreMemory& item) {
    editingId_ = item.id;
    // Splits the stored audience into a pick and, where no pick can express it, the unrepresented
    // rest that buildRequest sends back as it is.
    const CoreMemoryAudienceReading reading =
        coreMemoryAudienceFromApi(item.audienceMode, item.audienceSystemRoles);
    QList<UploadedFile> files;
    QStringList attachmentIds;
    const QDateTime created = now();
    for (const AttachmentModel& attachment : item.attachments) {
        const QString name = attachment.fileName.value_or(QString());
        const QString extension = extensionOf(name);
        UploadedFile file;
        // The attachment's own id serves as the local id, so removeAttachment can take the same id
        // out of initialUploadIds.
        file.id = attachment.id;
        file.filePath = attachment.fileUrl;
        file.uploadUrl = attachment.fileUrl;
        file.fileName = name;
        file.fileSize = 0;
        file.mimeType = UploadedFile::getMimeTypeFromExtension(extension);
        file.source = FileSource::file;
        // Image and audio follow the attachment's type; any other type is worked out from the file
        // name's extension.
        file.type = attachment.type == AttachmentType::image ? FileType::image
                    : attachment.type == AttachmentType::audio
                        ? FileType::audio
                        : UploadedFile::getFileTypeFromExtension(extension);
        // Files of an existing item are on the server already. Any other status would make
        // hasPendingUploads or hasFailedUploads block the submission.
        file.uploadStatus = UploadStatus::completed;
        file.uploadProgress = 1.0;
        file.createdAt = created;
        files.append(file);
        attachmentIds.append(attachment.id);
    }
    const QString title = item.title.value_or(QString());
    // Any type text other than "announcement" is read as a memory. When the item lists no upload
    // ids, its attachment ids stand in for them, so that its files stay in the next request.
    // clearScheduledAt is needed because an empty scheduledAt would mean "leave as it is" and keep
    // an earlier date.
    CreateCoreMemoryChange change{
        .type = item.type == QLatin1String("announcement") ? CoreMemoryType::announcement
                                                           : CoreMemoryType::memory,
        .audience = reading.pick,
        .storedAudience = reading.unrepresented,
        .audienceUserIds = item.audienceUserIds,
        .audienceDepartmentIds = item.audienceDepartmentIds,
        .title = title,
        .content = item.content,
        .scheduledAt = item.scheduledAt,
        .attachments = files,
        .initialUploadIds = item.uploadIds.isEmpty() ? attachmentIds : item.uploadIds,
        .tagIds = item.tagIds(),
        .hasContent = !title.trimmed().isEmpty() || !item.content.trimmed().isEmpty(),
        .forceToRead = item.forceRead,
        .editingStatus = item.status,
        .clearScheduledAt = !item.scheduledAt,
    };
    setState(state().copyWith(change));
}

// Copies the present form values as the point of comparison for hasChanges. It belongs after
// hydrateFromExisting; taken before, the baseline would hold the empty form and every loaded value
// would look like an edit. Calling it again moves the point to the values of that moment.
void CreateCoreMemoryNotifier::lockBaseline() {
    const CreateCoreMemoryState& now = state();
    setState(now.copyWith({.baseline = CoreMemoryEditBaseline{
                               .title = now.title,
                               .content = now.content,
                               .type = now.type,
                               .audience = now.audience,
                               .storedAudience = now.storedAudience,
                               .userIds = now.audienceUserIds,
                               .departmentIds = now.audienceDepartmentIds,
                               .uploadIds = now.initialUploadIds,
                               .scheduledAt = now.scheduledAt,
                               .forceToRead = now.forceToRead,
                               .tagIds = now.tagIds,
                           }}));
}

// The caller decides hasContent, because the content is delta JSON and its text alone does not
// show whether the member wrote something. A wrong flag goes straight into canSendNow.
void CreateCoreMemoryNotifier::updateDraft(const QString& content, bool hasContent,
                                           const QString& title) {
    setState(state().copyWith({.title = title, .content = content, .hasContent = hasContent}));
}

void CreateCoreMemoryNotifier::setType(CoreMemoryType type) {
    if (type == state().type) {
        return;
    }
    // A real change of type drops the forced reading, while choosing the same type again returns
    // above and keeps it. The tags stay in the form: buildRequest leaves them out for a memory,
    // and they are there again when the member switches back.
    setState(state().copyWith({.type = type, .forceToRead = false}));
}

void CreateCoreMemoryNotifier::setTagIds(const QStringList& tagIds) {
    setState(state().copyWith({.tagIds = tagIds}));
}

void CreateCoreMemoryNotifier::setAudience(CoreMemoryAudiencePick pick) {
    const CreateCoreMemoryState& current = state();
    // While a stored audience shows, any pick replaces it, "All" included.
    if (pick == current.audience && !current.storedAudience) {
        return;
    }
    // Keeps the id list that belongs to the new pick and empties the other. Going from department
    // [d1] to custom clears the departments, so the request cannot carry ids of a pick no longer
    // shown.
    setState(current.copyWith({
        .audience = pick,
        .storedAudience = std::optional<CoreMemoryStoredAudience>(),
        .audienceUserIds =
            pick == CoreMemoryAudiencePick::custom ? current.audienceUserIds : QStringList(),
        .audienceDepartmentIds = pick == CoreMemoryAudiencePick::department
                                     ? current.audienceDepartmentIds
                                     : QStringList(),
    }));
}

// Ignored unless the pick is custom, so setAudience has to come first. The department setter below
// follows the same rule with its own pick.
void CreateCoreMemoryNotifier::setAudienceUserIds(const QStringList& ids) {
    if (state().audience == CoreMemoryAudiencePick::custom) {
        setState(state().copyWith({.audienceUserIds = ids}));
    }
}

void CreateCoreMemoryNotifier::setAudienceDepartmentIds(const QStringList& ids) {
    if (state().audience == CoreMemoryAudiencePick::department) {
        setState(state().copyWith({.audienceDepartmentIds = ids}));
    }
}

void CreateCoreMemoryNotifier::setScheduledAt(std::optional<QDateTime> scheduledAt) {
    // An empty date has to come with the clear flag, since copyWith reads an unset scheduledAt as
    // "no change".
    setState(state().copyWith({.scheduledAt = scheduledAt, .clearScheduledAt = !scheduledAt}));
}

void CreateCoreMemoryNotifier::toggleForceToRead() {
    setState(state().copyWith({.forceToRead = !state().forceToRead}));
}

void CreateCoreMemoryNotifier::clearError() {
    if (state().error) {
        setState(state().copyWith({.clearError = true}));
    }
}

// Changes one file in a copy of the list and publishes that copy. An unknown id does nothing,
// which lets a late progress report for a removed file pass without effect.
void CreateCoreMemoryNotifier::patchFile(const QString& fileId,
                                         const UploadedFile::Changes& changes) {
    QList<UploadedFile> files = state().attachments;
    for (UploadedFile& file : files) {
        if (file.id == fileId) {
            file = file.copyWith(changes);
            setState(state().copyWith({.attachments = files}));
            return;
        }
    }
}

// Puts the file into the form as pending before the upload begins, because uploadOne looks it up
// there by id. The task finishes when the upload has ended, well or badly. The parameters are
// taken by value, so they stay valid while the coroutine waits.
QCoro::Task<void> CreateCoreMemoryNotifier::addAttachment(QString name, QString path, qint64 size,
                                                          FileSource source) {
    const QString extension = extensionOf(name);
    UploadedFile file;
    file.id = nextLocalId();
    file.filePath = path;
    file.fileName = name;
    file.fileSize = size;
    file.mimeType = UploadedFile::getMimeTypeFromExtension(extension);
    file.source = source;
    file.type = UploadedFile::getFileTypeFromExtension(extension);
    file.uploadStatus = UploadStatus::pending;
    file.uploadProgress = 0;
    file.createdAt = now();
    QList<UploadedFile> files = state().attachments;
    files.append(file);
    setState(state().copyWith({.attachments = files}));
    QCoro::Task<void> uploadingFile = uploadOne(file.id);
    co_await std::move(uploadingFile);
}

// Starts the same upload again under the same local id, so the file keeps its place in the list.
// An id no longer attached ends here.
QCoro::Task<void> CreateCoreMemoryNotifier::retryUpload(QString fileId) {
    const QList<UploadedFile>& files = state().attachments;
    if (std::none_of(files.begin(), files.end(),
                     [&](const UploadedFile& file) { return file.id == fileId; })) {
        co_return;
    }
    QCoro::Task<void> uploadingFile = uploadOne(fileId);
    co_await std::move(uploadingFile);
}

// Uploads one attached file and writes progress and outcome back by its local id. Nothing is
// thrown for a failed result: it ends as a status on the file and an error on the form.
QCoro::Task<void> CreateCoreMemoryNotifier::uploadOne(QString fileId) {
    patchFile(fileId, {.uploadProgress = 0.0, .uploadStatus = UploadStatus::uploading});
    const QList<UploadedFile>& files = state().attachments;
    const auto found = std::find_if(files.begin(), files.end(),
                                    [&](const UploadedFile& file) { return file.id == fileId; });
    if (found == files.end()) {
        co_return;
    }
    // A copy, because the list found above belongs to a state that the next setState replaces.
    const UploadedFile file = *found;
    const LifetimeToken alive = guard();
    UploadFileUseCase::Params params;
    params.filePath = file.filePath;
    params.fileName =
        file.fileName.value_or(QString()).isEmpty() ? QStringLiteral("file") : *file.fileName;
    params.typeOverride = FileUploadType::coreMemory;
    // Progress can arrive after the editor has gone, so the token is tested before this is used.
    params.onProgress = [this, alive, fileId](double fraction) {
        if (alive) {
            patchFile(fileId, {.uploadProgress = fraction});
        }
    };
    // Read at the first upload: an editor without files needs no upload server.
    if (!parts_.upload) {
        parts_.upload = ref().read(uploadFileUseCaseProvider);
    }
    // The local pointer keeps the use case alive during the wait, even if the notifier and its
    // parts are destroyed meanwhile.
    const std::shared_ptr<UploadFileUseCase> upload = parts_.upload;
    QCoro::Task<Result<UploadedFile>> sending = upload->call(std::move(params));
    const Result<UploadedFile> result = co_await std::move(sending);
    if (!alive) {
        co_return;
    }
    if (const Success<UploadedFile>* done = result.success()) {
        const UploadedFile& server = done->data;
        logEditor(QStringLiteral("upload ok local=%1 api=%2").arg(fileId, server.id));
        const QList<UploadedFile>& now = state().attachments;
        if (std::none_of(now.begin(), now.end(),
                         [&](const UploadedFile& kept) { return kept.id == fileId; })) {
            // Removed while it uploaded: its id must not reach a request.
            co_return;
        }
        // The map is read again here, not before the wait, so ids added by other uploads in the
        // meantime are kept. The server id goes in before the status turns to completed:
        // buildRequest needs both, and in the other order there would be a moment when the form
        // may be submitted but the file is left out.
        QMap<QString, QString> ids = state().uploadedFileIds;
        ids.insert(fileId, server.id);
        setState(state().copyWith({.uploadedFileIds = ids}));
        // Takes over what the server reports, but the file keeps its local id. Removal and
        // uploadedFileIds both depend on that.
        patchFile(fileId, {.fileSize = server.fileSize,
                           .metadata = server.metadata,
                           .mimeType = server.mimeType,
                           .thumbnailUrl = server.thumbnailUrl,
                           .uploadProgress = 1.0,
                           .uploadStatus = UploadStatus::completed,
                           .uploadUrl = server.uploadUrl});
        co_return;
    }
    const QString message = result.failure()->message;
    logEditor(QStringLiteral("upload failed id=%1 - %2").arg(fileId, message));
    // The message goes to the file and to the form. clearError empties just the form's copy; the
    // failed status stays and blocks submission until the file is retried or removed.
    patchFile(fileId, {.errorMessage = message, .uploadStatus = UploadStatus::failed});
    setState(state().copyWith({.error = message}));
}

// Takes the file out of the three places that can put it into a request, in one state change. A
// new file has its upload id in the map, a file of the existing item in initialUploadIds. A
// running upload is not stopped; uploadOne drops its result when it finds the file gone.
void CreateCoreMemoryNotifier::removeAttachment(const QString& fileId) {
    const CreateCoreMemoryState& current = state();
    QList<UploadedFile> files = current.attachments;
    files.removeIf([&](const UploadedFile& file) { return file.id == fileId; });
    QMap<QString, QString> ids = current.uploadedFileIds;
    ids.remove(fileId);
    QStringList initial = current.initialUploadIds;
    initial.removeAll(fileId);
    setState(current.copyWith(
        {.attachments = files, .uploadedFileIds = ids, .initialUploadIds = initial}));
}

// Does for all images at once what removeAttachment does for one file, with a single state change.
void CreateCoreMemoryNotifier::clearImageAttachments() {
    const CreateCoreMemoryState& current = state();
    QSet<QString> images;
    QList<UploadedFile> kept;
    for (const UploadedFile& file : current.attachments) {
        if (file.type == FileType::image) {
            images.insert(file.id);
        } else {
            kept.append(file);
        }
    }
    QMap<QString, QString> ids = current.uploadedFileIds;
    QStringList initial = current.initialUploadIds;
    for (const QString& id : images) {
        ids.remove(id);
        initial.removeAll(id);
    }
    setState(current.copyWith(
        {.attachments = kept, .uploadedFileIds = ids, .initialUploadIds = initial}));
}

// Reads the form and changes nothing. The schedule comes from the parameter and not from the form,
// which is how sendNow sends an item without the date it still shows.
CreateCoreMemoryRequest
CreateCoreMemoryNotifier::buildRequest(bool saveAsDraft,
                                       std::optional<QDateTime> scheduledAt) const {
    const CreateCoreMemoryState& form = state();
    CreateCoreMemoryRequest request;
    request.type = form.type;
    request.title = form.title.trimmed();
    request.content = form.content;
    // A stored audience goes back with its mode and roles, and the user and department ids stay
    // unset. The pick is ignored until setAudience removes the stored one.
    if (form.storedAudience) {
        request.audienceMode = form.storedAudience->mode;
        request.audienceSystemRoles = form.storedAudience->systemRoles;
    } else {
        const CoreMemoryAudienceFields audience = coreMemoryAudienceFieldsOf(
            form.audience, form.audienceUserIds, form.audienceDepartmentIds);
        request.audienceMode = audience.mode;
        request.audienceSystemRoles = audience.systemRoles;
        request.audienceUserIds = audience.userIds;
        request.audienceDepartmentIds = audience.departmentIds;
    }
    // Collects upload ids in order and without repeats, the existing item's first. With initial
    // ids [a, b] and uploads b and c, the request carries [a, b, c].
    QSet<QString> seen;
    const auto keep = [&](const QString& id) {
        if (!seen.contains(id)) {
            seen.insert(id);
            request.uploadIds.append(id);
        }
    };
    for (const QString& id : form.initialUploadIds) {
        keep(id);
    }
    for (const UploadedFile& file : form.attachments) {
        const auto uploaded = form.uploadedFileIds.constFind(file.id);
        // The item's own files are completed but have no entry in the map; they came in through
        // initialUploadIds above.
        if (file.uploadStatus == UploadStatus::completed &&
            uploaded != form.uploadedFileIds.constEnd()) {
            keep(*uploaded);
        }
    }
    if (form.type == CoreMemoryType::announcement) {
        request.tagIds = form.tagIds;
    }
    request.scheduledAt = scheduledAt;
    request.forceRead = form.forceToRead;
    request.saveAsDraft = saveAsDraft;
    return request;
}

QCoro::Task<void> CreateCoreMemoryNotifier::saveDraft() {
    QCoro::Task<void> submitting = submit(true, CoreMemorySubmitKind::draft);
    co_await std::move(submitting);
}

QCoro::Task<void> CreateCoreMemoryNotifier::record() {
    QCoro::Task<void> submitting = submit(false, CoreMemorySubmitKind::record);
    co_await std::move(submitting);
}

// Creates a new item or updates the one being edited. A draft passes the same canRecord test as a
// recording, so it too needs content and finished uploads.
QCoro::Task<void> CreateCoreMemoryNotifier::submit(bool saveAsDraft, CoreMemorySubmitKind kind) {
    if (state().submitting || !state().canRecord()) {
        co_return;
    }
    // Set before the first wait, so a second tap finds submitting and returns. The error of the
    // last attempt goes away in the same step.
    setState(state().copyWith({.submitting = kind, .clearError = true}));
    // Built before waiting: edits made while the request runs do not reach it.
    CreateCoreMemoryRequest request = buildRequest(saveAsDraft, state().scheduledAt);
    const LifetimeToken alive = guard();
    const std::optional<QString> id = editingId_;
    // A starting value only; both branches below replace it.
    Result<CoreMemoryModel> result = Failure{};
    if (!id) {
        const std::shared_ptr<CreateCoreMemoryUseCase> create = parts_.create;
        QCoro::Task<Result<CoreMemoryModel>> creating = create->call(std::move(request));
        result = co_await std::move(creating);
    } else {
        const std::shared_ptr<UpdateCoreMemoryUseCase> update = parts_.update;
        QCoro::Task<Result<CoreMemoryModel>> updating = update->call(*id, std::move(request));
        result = co_await std::move(updating);
    }
    if (alive) {
        foldResult(result, kind);
    }
}

// Sends an item that exists already, so without an editing id it does nothing. It asks canSendNow
// and not canRecord: an unchanged item can be sent, and edits in the form go along in the request.
QCoro::Task<void> CreateCoreMemoryNotifier::sendNow() {
    if (state().submitting || !state().canSendNow() || !editingId_) {
        co_return;
    }
    setState(state().copyWith({.submitting = CoreMemorySubmitKind::sendNow, .clearError = true}));
    CreateCoreMemoryRequest request = buildRequest(false, std::nullopt);
    const LifetimeToken alive = guard();
    const std::shared_ptr<SendCoreMemoryUseCase> send = parts_.send;
    QCoro::Task<Result<CoreMemoryModel>> sending = send->call(*editingId_, std::move(request));
    const Result<CoreMemoryModel> result = co_await std::move(sending);
    if (alive) {
        foldResult(result, CoreMemorySubmitKind::sendNow);
    }
}

// Common end of the three submissions. Both outcomes clear submitting; without that, no further
// submission could start.
void CreateCoreMemoryNotifier::foldResult(const Result<CoreMemoryModel>& result,
                                          CoreMemorySubmitKind kind) {
    if (const Success<CoreMemoryModel>* saved = result.success()) {
        logEditor(QStringLiteral("submit (%1) ok id=%2, status=%3")
                      .arg(coreMemorySubmitKindName(kind), saved->data.id, saved->data.status));
        // Runs before successClose is set, so the lists have been told to reload before anything
        // watching the state reacts to it.
        if (parts_.onSuccess) {
            parts_.onSuccess();
        }
        setState(state().copyWith({.successClose = true, .clearSubmitting = true}));
        return;
    }
    const QString message = result.failure()->message;
    logEditor(
        QStringLiteral("submit (%1) failed - %2").arg(coreMemorySubmitKindName(kind), message));
    // The form's values stay as they are, so the member can try again with the same input.
    setState(state().copyWith({.error = message, .clearSubmitting = true}));
}
