/*
 * Holds the state of the knowledge editor and carries its edits, uploads and saves. Each change
 * copies the immutable-style state through copyWith and publishes it with setState. A new file
 * gets a local id, which stays its key while uploadOne reports progress and later maps it to the
 * server's id. saveDraft and release check the state's own conditions, raise a busy flag and share
 * submit, which builds the request, calls the repository and passes the saved entry on to the list
 * and detail providers. Editing an existing entry starts with hydrateFromExisting, which also sets
 * the baselines that hasChanges compares against.
 */
#include "features/knowledge/presentation/providers/create_knowledge_notifier.h"

#include "core/logging/dev_log.h"
#include "features/file_upload/domain/usecases/upload_file_use_case.h"
#include "features/file_upload/presentation/providers/file_upload_providers.h"
#include "features/knowledge/domain/repositories/knowledge_repository.h"
#include "features/knowledge/presentation/providers/knowledge_list_notifier.h"
#include "features/knowledge/presentation/providers/knowledge_providers.h"

#include "framework/async/time_source.h"
#include "framework/state/provider_container.h"
#include "framework/state/ref.h"

#include <QSet>

#include <algorithm>

namespace {

// Takes what follows the last dot, in lower case: "a.tar.GZ" gives "gz", while "notes" and
// "notes." both give an empty string.
QString knowledgeFileExtension(const QString& name) {
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot + 1).toLower();
}

// Same size and every member of one in the other; order does not count.
bool sameKnowledgeIdSet(const QStringList& a, const QStringList& b) {
    // Without the size test, a list that merely lacks some ids of the other would pass as equal.
    // The lists are expected to hold no repeats, as setTagIds ensures for tags.
    if (a.size() != b.size()) {
        return false;
    }
    const QSet<QString> first(a.begin(), a.end());
    return std::all_of(b.begin(), b.end(), [&](const QString& id) { return first.contains(id); });
}

// Sets changed on a match but doesn't reset it, so one flag can span several calls, as in
// patchFile.
void replaceKnowledgeFile(QList<UploadedFile>& files, const QString& id,
                          const UploadedFile::Changes& changes, bool& changed) {
    for (UploadedFile& file : files) {
        if (file.id == id) {
            file = file.copyWith(changes);
            changed = true;
        }
    }
}

} // namespace

// Change in the number of drafts after a save: a new draft gives 1 - 0 = 1, a published draft 0 -
// 1 = -1, and a draft saved again 1 - 1 = 0.
int knowledgeDraftCountDelta(bool wasDraft, KnowledgeStatus saved) {
    return (saved == KnowledgeStatus::draft ? 1 : 0) - (wasDraft ? 1 : 0);
}

CreateKnowledgeState CreateKnowledgeState::copyWith(const Changes& changes) const {
    // A field is replaced when its change is set, even if the new value is empty, so an empty list
    // clears while an unset one keeps. Fields not listed below, such as wasDraft and
    // baselineTagIds, carry over from this state.
    CreateKnowledgeState next = *this;
#define KNOWLEDGE_COPY(field)                                                                      \
    if (changes.field) {                                                                           \
        next.field = *changes.field;                                                               \
    }
    KNOWLEDGE_COPY(title)
    KNOWLEDGE_COPY(content)
    KNOWLEDGE_COPY(hasContent)
    KNOWLEDGE_COPY(hasBody)
    KNOWLEDGE_COPY(channel)
    KNOWLEDGE_COPY(images)
    KNOWLEDGE_COPY(files)
    KNOWLEDGE_COPY(tagIds)
    KNOWLEDGE_COPY(tagNames)
    KNOWLEDGE_COPY(uploadedFileIds)
    KNOWLEDGE_COPY(initialUploadIds)
    KNOWLEDGE_COPY(baselineTitle)
    KNOWLEDGE_COPY(baselineContent)
    KNOWLEDGE_COPY(baselineChannel)
    KNOWLEDGE_COPY(isSavingDraft)
    KNOWLEDGE_COPY(isReleasing)
    KNOWLEDGE_COPY(successClose)
#undef KNOWLEDGE_COPY
    if (changes.clearError) {
        // Clearing wins when a change carries both clearError and an error.
        next.error.reset();
    } else if (changes.error) {
        next.error = changes.error;
    }
    return next;
}

// Images come before files, and buildRequest keeps that order for newly uploaded ids.
QList<UploadedFile> CreateKnowledgeState::attachments() const {
    return images + files;
}

// Failed uploads don't count as pending, so they don't block saving; buildRequest leaves them out.
bool CreateKnowledgeState::hasPendingUpload() const {
    const auto pending = [](const UploadedFile& file) {
        return file.uploadStatus == UploadStatus::pending ||
               file.uploadStatus == UploadStatus::uploading;
    };
    return std::any_of(images.begin(), images.end(), pending) ||
           std::any_of(files.begin(), files.end(), pending);
}

bool CreateKnowledgeState::hasChanges() const {
    // A new entry has no baseline to compare with, so it counts as changed.
    if (!isEditing) {
        return true;
    }
    // The title is compared trimmed, as buildRequest sends it; the content is compared exactly, so
    // a single added space is a change.
    if (title.trimmed() != baselineTitle.trimmed() || content != baselineContent ||
        channel != baselineChannel || !sameKnowledgeIdSet(tagIds, baselineTagIds)) {
        return true;
    }
    // Added files carry local ids, which differ from the server ids in the baseline. Replacing the
    // loaded file "s1" by a new one therefore counts as a change although the number of files is
    // the same.
    QStringList attachmentIds;
    attachmentIds.reserve(images.size() + files.size());
    for (const UploadedFile& file : images) {
        attachmentIds.append(file.id);
    }
    for (const UploadedFile& file : files) {
        attachmentIds.append(file.id);
    }
    return !sameKnowledgeIdSet(attachmentIds, baselineAttachmentIds);
}

bool CreateKnowledgeState::canSaveDraft() const {
    return hasContent && !hasPendingUpload() && (!isEditing || hasChanges());
}

// An unchanged draft can still be released, because its status alone would change; an unchanged
// published entry can't.
bool CreateKnowledgeState::canRelease() const {
    return hasContent && !hasPendingUpload() && (!isEditing || wasDraft || hasChanges());
}

// New entries and drafts follow the draft rule, published entries the release rule. For a loaded,
// untouched draft this is false even though canRelease() may be true.
bool CreateKnowledgeState::canCommit() const {
    return (!isEditing || wasDraft) ? canSaveDraft() : canRelease();
}

// Starts from an empty state for a new entry; hydrateFromExisting has to follow when one is being
// edited.
CreateKnowledgeState CreateKnowledgeNotifier::build(Ref& ref) {
    repository_ = ref.watch(knowledgeRepositoryProvider);
    time_ = &ref.timeSource();
    return CreateKnowledgeState{};
}

// Takes hasContent and hasBody from the caller instead of deriving them from the text. An edit
// also drops the last error message.
void CreateKnowledgeNotifier::updateDraft(const QString& title, const QString& content,
                                          bool hasContent, bool hasBody) {
    setState(state().copyWith({.title = title,
                               .content = content,
                               .hasContent = hasContent,
                               .hasBody = hasBody,
                               .clearError = true}));
}

void CreateKnowledgeNotifier::setChannel(KnowledgeChannel channel) {
    setState(state().copyWith({.channel = channel, .clearError = true}));
}

void CreateKnowledgeNotifier::setTagIds(const KnowledgeTagIds& ids,
                                        const QMap<QString, QString>& names) {
    // Names are merged, not replaced, so tags picked earlier keep their names when the caller
    // passes only new ones.
    QMap<QString, QString> merged = state().tagNames;
    for (auto it = names.begin(); it != names.end(); ++it) {
        merged.insert(it.key(), it.value());
    }
    // Keeps the first occurrence of each id and its order: a, b, a becomes a, b.
    KnowledgeTagIds unique;
    for (const QString& id : ids) {
        if (!unique.contains(id)) {
            unique.append(id);
        }
    }
    setState(state().copyWith({.tagIds = unique, .tagNames = merged, .clearError = true}));
}

void CreateKnowledgeNotifier::hydrateFromExisting(const Knowledge& entry) {
    // Starts from a fresh state rather than copyWith, so uploads, errors and busy flags of an
    // earlier entry don't carry over.
    CreateKnowledgeState next;
    next.title = entry.title.value_or(QString());
    next.content = entry.content;
    // A title alone makes hasContent true, while hasBody needs text in the content; whitespace
    // counts for neither.
    next.hasContent = !next.title.trimmed().isEmpty() || !entry.content.trimmed().isEmpty();
    next.hasBody = !entry.content.trimmed().isEmpty();
    next.channel = entry.channel;
    next.images = entry.imageAttachments();
    next.files = entry.fileAttachments();
    for (const KnowledgeTag& tag : entry.tags) {
        if (!next.tagIds.contains(tag.id)) {
            next.tagIds.append(tag.id);
        }
        next.tagNames.insert(tag.id, tag.name);
    }
    // Loaded attachments already have server ids. They are sent through initialUploadIds and have
    // no entry in uploadedFileIds.
    for (const UploadedFile& file : entry.attachments) {
        next.initialUploadIds.append(file.id);
    }
    next.isEditing = true;
    next.knowledgeId = entry.id;
    next.wasDraft = entry.status == KnowledgeStatus::draft;
    // Taken from the filled-in state, not from the entry, so hasChanges() is false right after
    // loading.
    next.baselineTitle = next.title;
    next.baselineContent = next.content;
    next.baselineChannel = next.channel;
    next.baselineAttachmentIds = next.initialUploadIds;
    next.baselineTagIds = next.tagIds;
    setState(std::move(next));
}

// Makes the present title, content and channel the new reference for hasChanges(). Tags and
// attachments keep the baseline set at loading, so changes to them still count.
void CreateKnowledgeNotifier::lockBaseline() {
    setState(state().copyWith({.baselineTitle = state().title,
                               .baselineContent = state().content,
                               .baselineChannel = state().channel}));
}

// Falls back to the system clock until build has supplied a time source.
QString CreateKnowledgeNotifier::nextLocalId() {
    const QDateTime now = time_ ? time_->now() : QDateTime::currentDateTime();
    // The counter keeps two files added in the same microsecond apart.
    return QStringLiteral("%1-%2").arg(now.toMSecsSinceEpoch() * 1000).arg(added_++);
}

void CreateKnowledgeNotifier::patchFile(const QString& localId,
                                        const UploadedFile::Changes& changes) {
    QList<UploadedFile> images = state().images;
    QList<UploadedFile> files = state().files;
    bool changed = false;
    replaceKnowledgeFile(images, localId, changes, changed);
    replaceKnowledgeFile(files, localId, changes, changed);
    // When the file has been removed in the meantime nothing matches and no state is published, so
    // late progress can't bring it back.
    if (changed) {
        setState(state().copyWith({.images = images, .files = files}));
    }
}

// The file is put in the state as pending before the upload starts, so hasPendingUpload() blocks
// saving from that moment. Its type, derived from the extension, decides which of the two lists it
// joins.
QCoro::Task<void> CreateKnowledgeNotifier::addAttachment(QString fileName, QString filePath,
                                                         qint64 fileSize, FileSource source) {
    const QString extension = knowledgeFileExtension(fileName);
    UploadedFile file;
    file.id = nextLocalId();
    file.filePath = filePath;
    file.fileName = fileName;
    file.fileSize = fileSize;
    file.mimeType = UploadedFile::getMimeTypeFromExtension(extension);
    file.source = source;
    file.type = UploadedFile::getFileTypeFromExtension(extension);
    file.uploadStatus = UploadStatus::pending;
    file.uploadProgress = 0;
    file.createdAt = time_ ? time_->now() : QDateTime::currentDateTime();
    if (file.type == FileType::image) {
        setState(state().copyWith({.images = state().images + QList<UploadedFile>{file}}));
    } else {
        setState(state().copyWith({.files = state().files + QList<UploadedFile>{file}}));
    }
    QCoro::Task<void> uploading = uploadOne(file.id);
    co_await std::move(uploading);
}

// Uploads again under the same local id, so the file keeps its place in the list. An unknown id is
// ignored.
QCoro::Task<void> CreateKnowledgeNotifier::retryUpload(QString localId) {
    const QList<UploadedFile> all = state().attachments();
    if (std::none_of(all.begin(), all.end(),
                     [&](const UploadedFile& file) { return file.id == localId; })) {
        co_return;
    }
    QCoro::Task<void> uploading = uploadOne(localId);
    co_await std::move(uploading);
}

QCoro::Task<void> CreateKnowledgeNotifier::uploadOne(QString localId) {
    // Resets what a failed attempt left behind before the file is looked up, so a retry starts at
    // zero without the old message.
    patchFile(localId, {.errorMessage = QString(),
                        .uploadProgress = 0.0,
                        .uploadStatus = UploadStatus::uploading});
    const QList<UploadedFile> all = state().attachments();
    const auto found = std::find_if(all.begin(), all.end(),
                                    [&](const UploadedFile& file) { return file.id == localId; });
    if (found == all.end()) {
        co_return;
    }
    // Copied out because the state's lists can change while the upload is awaited.
    const UploadedFile file = *found;
    const LifetimeToken alive = guard();
    UploadFileUseCase::Params params;
    params.filePath = file.filePath;
    params.fileName =
        file.fileName.value_or(QString()).isEmpty() ? QStringLiteral("file") : *file.fileName;
    params.typeOverride = FileUploadType::coreKnowledge;
    // Progress may arrive after the notifier is gone; the token is tested before this is touched.
    params.onProgress = [this, alive, localId](double fraction) {
        if (alive) {
            patchFile(localId, {.uploadProgress = fraction});
        }
    };
    // Read at the first upload: an editor without files needs no upload server.
    if (!upload_) {
        upload_ = ref().read(uploadFileUseCaseProvider);
    }
    // The local shared pointer keeps the use case alive through the await, even if the notifier is
    // destroyed meanwhile.
    const std::shared_ptr<UploadFileUseCase> upload = upload_;
    QCoro::Task<Result<UploadedFile>> sending = upload->call(std::move(params));
    const Result<UploadedFile> result = co_await std::move(sending);
    if (!alive) {
        co_return;
    }
    if (const Success<UploadedFile>* done = result.success()) {
        const UploadedFile& server = done->data;
        // The server id is stored before the status turns completed, as buildRequest needs both.
        // The file keeps its local id, so later patches and removal still find it. If it was
        // removed during the upload, the stored id isn't sent, because buildRequest looks ids up
        // through the current attachments.
        QMap<QString, QString> ids = state().uploadedFileIds;
        ids.insert(localId, server.id);
        setState(state().copyWith({.uploadedFileIds = ids}));
        patchFile(localId, {.thumbnailUrl = server.thumbnailUrl,
                            .uploadProgress = 1.0,
                            .uploadStatus = UploadStatus::completed,
                            .uploadUrl = server.uploadUrl});
        devLogAs<CreateKnowledgeNotifier>(
            QStringLiteral("Upload ok local=%1 api=%2").arg(localId, server.id));
        co_return;
    }
    // The message is kept both on the file, for its own display, and on the state as the editor's
    // latest error.
    const QString message = result.failure()->message;
    patchFile(localId, {.errorMessage = message, .uploadStatus = UploadStatus::failed});
    setState(state().copyWith({.error = message}));
    devLogAs<CreateKnowledgeNotifier>(
        QStringLiteral("Upload failed id=%1 - %2").arg(localId, message));
}

// The id must leave the initial list as well as the file lists, or buildRequest would still send a
// removed attachment. The baseline stays as it was, so removing a loaded file makes hasChanges()
// true.
void CreateKnowledgeNotifier::removeAttachment(const QString& localId) {
    QList<UploadedFile> images = state().images;
    QList<UploadedFile> files = state().files;
    images.removeIf([&](const UploadedFile& file) { return file.id == localId; });
    files.removeIf([&](const UploadedFile& file) { return file.id == localId; });
    QMap<QString, QString> ids = state().uploadedFileIds;
    ids.remove(localId);
    QStringList initial = state().initialUploadIds;
    initial.removeAll(localId);
    setState(state().copyWith(
        {.images = images, .files = files, .uploadedFileIds = ids, .initialUploadIds = initial}));
}

void CreateKnowledgeNotifier::clearImageAttachments() {
    QMap<QString, QString> ids = state().uploadedFileIds;
    QStringList initial = state().initialUploadIds;
    // Drops the ids of images only; the entries of other files stay and are still sent.
    for (const UploadedFile& image : state().images) {
        ids.remove(image.id);
        initial.removeAll(image.id);
    }
    setState(state().copyWith(
        {.images = QList<UploadedFile>(), .uploadedFileIds = ids, .initialUploadIds = initial}));
}

void CreateKnowledgeNotifier::clearError() {
    // Avoids publishing a new state when there is no error to clear.
    if (state().error) {
        setState(state().copyWith({.clearError = true}));
    }
}

CreateKnowledgeRequest CreateKnowledgeNotifier::buildRequest(KnowledgeStatus status) const {
    const CreateKnowledgeState& current = state();
    CreateKnowledgeRequest request;
    request.channel = current.channel;
    request.status = status;
    request.title = current.title.trimmed();
    request.content = current.content;
    // Kept attachments go first, then completed uploads under their server ids. With "s1" loaded
    // and a new file mapped to "s2", the request holds s1, s2.
    for (const QString& id : current.initialUploadIds) {
        if (!request.uploadIds.contains(id)) {
            request.uploadIds.append(id);
        }
    }
    for (const UploadedFile& file : current.attachments()) {
        if (file.uploadStatus != UploadStatus::completed) {
            continue;
        }
        // Loaded files find no mapping here and are skipped, having been added above.
        const auto server = current.uploadedFileIds.constFind(file.id);
        if (server != current.uploadedFileIds.constEnd() && !request.uploadIds.contains(*server)) {
            request.uploadIds.append(*server);
        }
    }
    request.tagIds = current.tagIds;
    return request;
}

QCoro::Task<void> CreateKnowledgeNotifier::saveDraft() {
    // Either busy flag blocks both ways of saving. The flag is raised before the first await, so a
    // second click during the save returns here.
    if (!state().canSaveDraft() || state().isSavingDraft || state().isReleasing) {
        co_return;
    }
    setState(state().copyWith({.isSavingDraft = true, .clearError = true}));
    QCoro::Task<void> saving = submit(KnowledgeStatus::draft);
    co_await std::move(saving);
}

QCoro::Task<void> CreateKnowledgeNotifier::release() {
    if (!state().canRelease() || state().isReleasing || state().isSavingDraft) {
        co_return;
    }
    setState(state().copyWith({.isReleasing = true, .clearError = true}));
    QCoro::Task<void> saving = submit(KnowledgeStatus::published);
    co_await std::move(saving);
}

QCoro::Task<void> CreateKnowledgeNotifier::submit(KnowledgeStatus status) {
    // The request is fixed before the await; edits made while the call runs are not part of this
    // save.
    const CreateKnowledgeRequest request = buildRequest(status);
    const std::shared_ptr<KnowledgeRepository> repository = repository_;
    const LifetimeToken alive = guard();
    const bool creating = !state().knowledgeId || !state().isEditing;
    const QString id = state().knowledgeId.value_or(QString());
    // Placeholder that both branches overwrite.
    Result<Knowledge> result = Failure{};
    if (creating) {
        QCoro::Task<Result<Knowledge>> call = repository->createKnowledge(request);
        result = co_await std::move(call);
    } else {
        QCoro::Task<Result<Knowledge>> call = repository->updateKnowledge(id, request);
        result = co_await std::move(call);
    }
    // Once the notifier is gone, neither its state nor the providers reached through its ref may
    // be used, so the outcome is dropped here.
    if (!alive) {
        co_return;
    }
    const QString statusText = knowledgeStatusApiText(status);
    if (const Failure* failure = result.failure()) {
        devLogAs<CreateKnowledgeNotifier>(
            QStringLiteral("Submit %1 error: %2").arg(statusText, failure->message));
        // Lowers both flags but keeps the edits, so the user can try again.
        setState(state().copyWith(
            {.isSavingDraft = false, .isReleasing = false, .error = failure->message}));
        co_return;
    }
    const Knowledge saved = result.success()->data;
    KnowledgeListNotifier& list = ref().read(knowledgeListProvider);
    list.upsert(saved);
    // Compares the status at loading with the one the repository returned, not the one requested.
    list.bumpDraftCount(knowledgeDraftCountDelta(state().wasDraft, saved.status));
    // Invalidated so that the detail isn't served from the entry as it was before the save.
    ref().container().invalidate(knowledgeDetailProvider(saved.id));
    devLogAs<CreateKnowledgeNotifier>(QStringLiteral("Knowledge %1: %2").arg(statusText, saved.id));
    // Published last, so whoever closes the editor on successClose finds the list already updated.
    setState(
        state().copyWith({.isSavingDraft = false, .isReleasing = false, .successClose = true}));
}
