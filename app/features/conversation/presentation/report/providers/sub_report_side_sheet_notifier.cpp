/*
 * Holds the editable state of one report side sheet: busy flags, the date range, attached files
 * and the link to a local draft. Each setter builds a Changes value and passes it through
 * change(), which has copyWith make a new state and publishes it with setState. File edits work on
 * a copy of the list, so the published state is replaced rather than altered in place. The draft
 * methods pass state, or a body given by the caller, to the persistence service under draftKey_.
 * That service is fetched in build(), which therefore has to run before them.
 */
#include "features/conversation/presentation/report/providers/sub_report_side_sheet_notifier.h"

#include "features/conversation/data/services/sub_report_draft_persistence_service.h"
#include "features/conversation/presentation/report/providers/report_providers.h"
#include "utils/common/apply_change.h"

SubReportSideSheetState SubReportSideSheetState::copyWith(const Changes& c) const {
    SubReportSideSheetState next = *this;
    applyChange(next.isEmpty, c.isEmpty);
    applyChange(next.textIsEmpty, c.textIsEmpty);
    applyChange(next.overWordLimit, c.overWordLimit);
    applyChange(next.savingDraft, c.savingDraft);
    applyChange(next.sendingScheduled, c.sendingScheduled);
    applyChange(next.isSending, c.isSending);
    applyChange(next.editAwaitingFullContent, c.editAwaitingFullContent);
    applyChange(next.seedFailed, c.seedFailed);
    applyChange(next.contentReplacedInEditMode, c.contentReplacedInEditMode);
    applyChange(next.scheduledAt, c.scheduledAt);
    applyChange(next.showEmojiPicker, c.showEmojiPicker);
    applyChange(next.selectedFiles, c.selectedFiles);
    applyChange(next.uploadedFileIds, c.uploadedFileIds);
    applyChange(next.initialAttachmentIds, c.initialAttachmentIds);
    applyChange(next.reportFrom, c.reportFrom);
    applyChange(next.reportTo, c.reportTo);
    applyChange(next.seededReportFrom, c.seededReportFrom);
    applyChange(next.seededReportTo, c.seededReportTo);
    // The clear flags are applied after the assignments above, so when one change carries both a
    // value and its clear flag, the end comes out empty.
    if (c.clearReportFrom) {
        next.reportFrom.reset();
    }
    if (c.clearReportTo) {
        next.reportTo.reset();
    }
    return next;
}

SubReportSideSheetState SubReportSideSheetNotifier::build(Ref& ref) {
    drafts_ = ref.watch(subReportDraftPersistenceServiceProvider);
    return SubReportSideSheetState{};
}

// Fields named in one Changes value are published together by a single setState, so values that
// belong together should travel in one call.
void SubReportSideSheetNotifier::change(const SubReportSideSheetState::Changes& changes) {
    setState(state().copyWith(changes));
}

void SubReportSideSheetNotifier::setEditorFlags(bool isEmpty, bool overWordLimit,
                                                bool textIsEmpty) {
    // The fields are named because the parameter order differs from the member order in Changes;
    // designated initializers have to follow the member order.
    change({.isEmpty = isEmpty, .textIsEmpty = textIsEmpty, .overWordLimit = overWordLimit});
}

void SubReportSideSheetNotifier::setIsEmpty(bool isEmpty) {
    change({.isEmpty = isEmpty});
}

void SubReportSideSheetNotifier::setReportFrom(const std::optional<ReportMoment>& from) {
    // An empty optional inside Changes means "keep the old value", so passing it on would leave
    // the end as it was. Removal has to go through the clear flag.
    if (!from) {
        change({.clearReportFrom = true});
        return;
    }
    const std::optional<ReportMoment>& to = state().reportTo;
    // With To at 09:00, choosing From at 14:00 on the same day clears To. If either end has no
    // time, isBefore compares days only, so a To on that same day stays.
    change({.reportFrom = from, .clearReportTo = to && to->isBefore(*from)});
}

void SubReportSideSheetNotifier::setReportTo(const std::optional<ReportMoment>& to) {
    if (!to) {
        change({.clearReportTo = true});
        return;
    }
    change({.reportTo = to});
}

void SubReportSideSheetNotifier::seedReportRange(const std::optional<ReportMoment>& from,
                                                 const std::optional<ReportMoment>& to) {
    // Value and seed are set together, so hasReportDateChanges() sees no difference for a given
    // end until the user edits it.
    change({.reportFrom = from, .reportTo = to, .seededReportFrom = from, .seededReportTo = to});
}

void SubReportSideSheetNotifier::setSeedFailed(bool failed) {
    change({.seedFailed = failed});
}

void SubReportSideSheetNotifier::setScheduledAt(const QDateTime& at) {
    change({.scheduledAt = at});
}

void SubReportSideSheetNotifier::startSavingDraft() {
    change({.savingDraft = true});
}

void SubReportSideSheetNotifier::startSendingScheduled() {
    change({.sendingScheduled = true});
}

void SubReportSideSheetNotifier::stopSaving() {
    // Lowers both flags, whichever kind of save was running. isSending is left alone, so isBusy()
    // stays true while a send is still going.
    change({.savingDraft = false, .sendingScheduled = false});
}

void SubReportSideSheetNotifier::startSending() {
    change({.isSending = true});
}

void SubReportSideSheetNotifier::stopSending() {
    change({.isSending = false});
}

void SubReportSideSheetNotifier::toggleEmojiPicker() {
    change({.showEmojiPicker = !state().showEmojiPicker});
}

void SubReportSideSheetNotifier::setEditAwaitingFullContent(bool awaiting) {
    change({.editAwaitingFullContent = awaiting});
}

void SubReportSideSheetNotifier::markContentReplaced() {
    change({.contentReplacedInEditMode = true});
}

void SubReportSideSheetNotifier::persistDraftBody(const QString& body) {
    drafts_->saveDraftBody(draftKey_, body);
}

std::optional<QString> SubReportSideSheetNotifier::loadDraftBody() const {
    return drafts_->loadDraftBody(draftKey_);
}

void SubReportSideSheetNotifier::clearPersistedDraft() {
    drafts_->clearDraft(draftKey_);
}

void SubReportSideSheetNotifier::addFile(const UploadedFile& file) {
    QList<UploadedFile> files = state().selectedFiles;
    files.append(file);
    change({.selectedFiles = std::move(files)});
}

void SubReportSideSheetNotifier::removeFileAt(int index) {
    // An index outside the list, or any index on an empty list, returns before a change is
    // published.
    if (index < 0 || index >= state().selectedFiles.size()) {
        return;
    }
    QList<UploadedFile> files = state().selectedFiles;
    files.removeAt(index);
    change({.selectedFiles = std::move(files)});
}

void SubReportSideSheetNotifier::removeFileById(const QString& id) {
    QList<UploadedFile> files = state().selectedFiles;
    // Drops each entry with this id, and an unknown id leaves the list as it was. Only
    // selectedFiles is touched; uploadedFileIds and initialAttachmentIds keep what they hold for
    // the id.
    files.removeIf([&id](const UploadedFile& file) { return file.id == id; });
    change({.selectedFiles = std::move(files)});
}

void SubReportSideSheetNotifier::removeImageFiles() {
    QList<UploadedFile> files = state().selectedFiles;
    files.removeIf([](const UploadedFile& file) { return file.type == FileType::image; });
    change({.selectedFiles = std::move(files)});
}

// Shared path of the status, progress and completion updates. It edits the first entry with the id
// in a copied list and publishes that copy; an unknown id publishes nothing.
template <class Edit> bool SubReportSideSheetNotifier::editFile(const QString& id, Edit edit) {
    QList<UploadedFile> files = state().selectedFiles;
    for (UploadedFile& file : files) {
        if (file.id == id) {
            edit(file);
            change({.selectedFiles = std::move(files)});
            // The loop must end here, because the list it runs over has just been moved from.
            return true;
        }
    }
    return false;
}

void SubReportSideSheetNotifier::updateFileStatus(const QString& id, UploadStatus status,
                                                  const std::optional<QString>& error) {
    editFile(id, [&](UploadedFile& file) {
        file.uploadStatus = status;
        // Without an error the entry keeps the message it already had; passing none does not erase
        // it.
        if (error) {
            file.errorMessage = error;
        }
    });
}

void SubReportSideSheetNotifier::updateFileProgress(const QString& id, double progress) {
    editFile(id, [&](UploadedFile& file) { file.uploadProgress = progress; });
}

void SubReportSideSheetNotifier::applyFileApiResponse(const QString& localId,
                                                      const UploadedFile& uploaded) {
    const bool known = editFile(localId, [&](UploadedFile& file) {
        // The entry keeps its local id, since id is not among the replaced fields. With local id
        // "a1" and server id "f9", the entry stays "a1" and uploadedFileIds gains "a1" -> "f9", so
        // later lookups by local id still work.
        file = file.copyWith({.fileSize = uploaded.fileSize,
                              .metadata = uploaded.metadata,
                              .mimeType = uploaded.mimeType,
                              .thumbnailUrl = uploaded.thumbnailUrl,
                              .uploadProgress = 1.0,
                              .uploadStatus = UploadStatus::completed,
                              .uploadUrl = uploaded.uploadUrl});
    });
    // The entry may have been removed while its upload ran; then no mapping is recorded for it.
    if (!known) {
        return;
    }
    QMap<QString, QString> ids = state().uploadedFileIds;
    ids.insert(localId, uploaded.id);
    change({.uploadedFileIds = std::move(ids)});
}

void SubReportSideSheetNotifier::addInitialAttachment(const UploadedFile& file) {
    QList<UploadedFile> files = state().selectedFiles;
    files.append(file);
    QMap<QString, QString> ids = state().uploadedFileIds;
    // The file already has its server id, so the id maps to itself and code that looks up
    // uploadedFileIds needs no special case for it.
    ids.insert(file.id, file.id);
    QSet<QString> initial = state().initialAttachmentIds;
    initial.insert(file.id);
    change({.selectedFiles = std::move(files),
            .uploadedFileIds = std::move(ids),
            .initialAttachmentIds = std::move(initial)});
}

QList<UploadedFile> SubReportSideSheetNotifier::restoreDraftFiles() {
    auto [files, uploadIds] = drafts_->loadDraftFiles(draftKey_);
    // With no files the state is not touched, even if the draft returned upload ids.
    if (files.isEmpty()) {
        return {};
    }
    addRestoredFiles(uploadIds, files);
    return files;
}

void SubReportSideSheetNotifier::addRestoredFiles(const QMap<QString, QString>& uploadIds,
                                                  const QList<UploadedFile>& restored) {
    QList<UploadedFile> files = state().selectedFiles;
    files.append(restored);
    QMap<QString, QString> ids = state().uploadedFileIds;
    // Merges into the existing map; where a key is in both, the restored upload id replaces the
    // current one.
    ids.insert(uploadIds);
    change({.selectedFiles = std::move(files), .uploadedFileIds = std::move(ids)});
}

void SubReportSideSheetNotifier::persistDraftFiles(bool skip) {
    if (!skip) {
        // The list and the id map are saved as a pair because restoreDraftFiles() reads them back
        // as one. With skip set, the stored draft stays as it is.
        drafts_->saveDraftFiles(draftKey_, state().selectedFiles, state().uploadedFileIds);
    }
}
