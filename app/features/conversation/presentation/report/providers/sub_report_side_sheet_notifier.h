#pragma once

#include "core/audio/upload_status.h"
#include "features/attachment/domain/entities/uploaded_file.h"
#include "features/conversation/presentation/report/utils/report_date_line.h"

#include "framework/state/notifier.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>

#include <memory>
#include <optional>

class SubReportDraftPersistenceService;

// What the report editor's controls and close guard decide on; the document itself
// lives in the editor's controller.
struct SubReportSideSheetState {
    bool isEmpty = true;
    bool textIsEmpty = true;
    bool overWordLimit = false;
    bool savingDraft = false;
    bool sendingScheduled = false;
    bool isSending = false;
    bool editAwaitingFullContent = false;
    bool seedFailed = false;
    bool contentReplacedInEditMode = false;
    std::optional<QDateTime> scheduledAt;
    bool showEmojiPicker = false;
    QList<UploadedFile> selectedFiles;
    // Local file id to the server's upload id.
    QMap<QString, QString> uploadedFileIds;
    QSet<QString> initialAttachmentIds;
    std::optional<ReportMoment> reportFrom;
    std::optional<ReportMoment> reportTo;
    std::optional<ReportMoment> seededReportFrom;
    std::optional<ReportMoment> seededReportTo;

    // Unset fields keep their value; scheduledAt and the seeds cannot be emptied, and
    // the two clear flags are the only way to empty an end of the range.
    struct Changes {
        std::optional<bool> isEmpty;
        std::optional<bool> textIsEmpty;
        std::optional<bool> overWordLimit;
        std::optional<bool> savingDraft;
        std::optional<bool> sendingScheduled;
        std::optional<bool> isSending;
        std::optional<bool> editAwaitingFullContent;
        std::optional<bool> seedFailed;
        std::optional<bool> contentReplacedInEditMode;
        std::optional<QDateTime> scheduledAt;
        std::optional<bool> showEmojiPicker;
        std::optional<QList<UploadedFile>> selectedFiles;
        std::optional<QMap<QString, QString>> uploadedFileIds;
        std::optional<QSet<QString>> initialAttachmentIds;
        std::optional<ReportMoment> reportFrom;
        std::optional<ReportMoment> reportTo;
        std::optional<ReportMoment> seededReportFrom;
        std::optional<ReportMoment> seededReportTo;
        bool clearReportFrom = false;
        bool clearReportTo = false;
    };
    SubReportSideSheetState copyWith(const Changes& changes) const;

    // A save, scheduled save or send is running.
    bool isBusy() const { return savingDraft || sendingScheduled || isSending; }
    bool hasReportDateChanges() const {
        return reportFrom != seededReportFrom || reportTo != seededReportTo;
    }

    bool operator==(const SubReportSideSheetState&) const = default;
};

// The report editor of one report conversation; the slug is also the key of its
// local draft.
class SubReportSideSheetNotifier : public Notifier<SubReportSideSheetState> {
public:
    explicit SubReportSideSheetNotifier(QString draftKey) : draftKey_(std::move(draftKey)) {}

    const QString& draftKey() const { return draftKey_; }

    void setEditorFlags(bool isEmpty, bool overWordLimit, bool textIsEmpty);
    void setIsEmpty(bool isEmpty);
    // A From after the current To clears To in the same change.
    void setReportFrom(const std::optional<ReportMoment>& from);
    void setReportTo(const std::optional<ReportMoment>& to);
    // Sets each given end with its seed; an absent end keeps both.
    void seedReportRange(const std::optional<ReportMoment>& from,
                         const std::optional<ReportMoment>& to);
    void setSeedFailed(bool failed);
    void setScheduledAt(const QDateTime& at);
    void startSavingDraft();
    void startSendingScheduled();
    void stopSaving();
    void startSending();
    void stopSending();
    void toggleEmojiPicker();
    void setEditAwaitingFullContent(bool awaiting);
    void markContentReplaced();

    void persistDraftBody(const QString& body);
    std::optional<QString> loadDraftBody() const;
    // Removes the local draft's body and files.
    void clearPersistedDraft();

    void addFile(const UploadedFile& file);
    void removeFileAt(int index);
    void removeFileById(const QString& id);
    void removeImageFiles();
    void updateFileStatus(const QString& id, UploadStatus status,
                          const std::optional<QString>& error = std::nullopt);
    void updateFileProgress(const QString& id, double progress);
    // The upload finished: the entry completes and its local id maps to the upload id.
    void applyFileApiResponse(const QString& localId, const UploadedFile& uploaded);
    // An attachment the report or draft already had: completed, mapped to itself.
    void addInitialAttachment(const UploadedFile& file);
    // The local draft's files (appended); empty when there are none.
    QList<UploadedFile> restoreDraftFiles();
    void addRestoredFiles(const QMap<QString, QString>& uploadIds,
                          const QList<UploadedFile>& files);
    void persistDraftFiles(bool skip);

protected:
    SubReportSideSheetState build(Ref& ref) override;

private:
    void change(const SubReportSideSheetState::Changes& changes);
    // Applies `edit` to a copy of the entry with that id; false for an unknown id.
    template <class Edit> bool editFile(const QString& id, Edit edit);

    QString draftKey_;
    std::shared_ptr<SubReportDraftPersistenceService> drafts_;
};
