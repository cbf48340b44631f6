/*
 * Computes read-only views of the attachment list afresh on each call, so they cannot drift from
 * the state they describe. The filters and id getters keep list order. The id getters join several
 * members by local id: status from the list, the server id from the hash and, for spotlight,
 * membership in the lock set.
 */
#include "features/file_upload/presentation/notifiers/attachment_upload_state.h"

#include <algorithm>

namespace {

QList<UploadedFile> filesWhere(const QList<UploadedFile>& files,
                               const std::function<bool(const UploadedFile&)>& keep) {
    QList<UploadedFile> kept;
    std::copy_if(files.begin(), files.end(), std::back_inserter(kept), keep);
    return kept;
}

} // namespace

bool AttachmentUploadState::hasImage() const {
    return std::any_of(files.begin(), files.end(),
                       [](const UploadedFile& f) { return f.type == FileType::image; });
}

bool AttachmentUploadState::hasFile() const {
    // Any type other than image counts, so a mixed list makes both this and hasImage true, and an
    // empty list makes both false.
    return std::any_of(files.begin(), files.end(),
                       [](const UploadedFile& f) { return f.type != FileType::image; });
}

QList<UploadedFile> AttachmentUploadState::imageFiles() const {
    return filesWhere(files, [](const UploadedFile& f) { return f.type == FileType::image; });
}

QList<UploadedFile> AttachmentUploadState::completedFiles() const {
    return filesWhere(
        files, [](const UploadedFile& f) { return f.uploadStatus == UploadStatus::completed; });
}

QList<UploadedFile> AttachmentUploadState::failedFiles() const {
    return filesWhere(files,
                      [](const UploadedFile& f) { return f.uploadStatus == UploadStatus::failed; });
}

QList<UploadedFile> AttachmentUploadState::pendingFiles() const {
    return filesWhere(files, [](const UploadedFile& f) {
        return f.uploadStatus == UploadStatus::pending || f.uploadStatus == UploadStatus::uploading;
    });
}

QStringList AttachmentUploadState::completedUploadIds() const {
    QStringList ids;
    for (const UploadedFile& file : files) {
        const auto uploaded = uploadedIds.constFind(file.id);
        // Both tests are needed: the notifier marks a file completed in one state change and
        // inserts its upload id in the next, so a state in between has a completed file without an
        // id. Such a file is left out.
        if (file.uploadStatus == UploadStatus::completed && uploaded != uploadedIds.cend()) {
            ids << uploaded.value();
        }
    }
    return ids;
}

QStringList AttachmentUploadState::spotlightUploadIds() const {
    QStringList ids;
    for (const UploadedFile& file : files) {
        const auto uploaded = uploadedIds.constFind(file.id);
        if (file.uploadStatus == UploadStatus::completed && uploaded != uploadedIds.cend() &&
            lockedFileIds.contains(file.id)) {
            ids << uploaded.value();
        }
    }
    return ids;
}

int AttachmentUploadState::remainingSlotsFor(int limit) const {
    // With a limit of 5 and 7 files, 5 - 7 = -2 is raised to 0. The cast gives std::max two
    // operands of the same type.
    return std::max(0, limit - static_cast<int>(files.size()));
}
