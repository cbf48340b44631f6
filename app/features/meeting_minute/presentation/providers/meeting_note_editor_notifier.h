#pragma once

#include "features/meeting_minute/domain/entities/meeting_minute_enums.h"
#include "framework/state/notifier.h"

#include <QCoroTask>
#include <QString>

#include <optional>

// The signed-in user's own key note of one minute, read at creation and saved on request.
struct MeetingNoteEditorState {
    bool isLoading = true;
    bool isSavingDraft = false;
    bool isSubmitting = false;
    std::optional<QString> error;
    // The note read from the server; none until read, and after a failed read.
    std::optional<QString> initialContent;
    // The read has finished, successfully or not.
    bool loaded = false;
    // The status of the last successful save; cleared when a save starts.
    std::optional<MeetingNoteStatus> savedStatus;

    struct Changes {
        std::optional<bool> isLoading;
        std::optional<bool> isSavingDraft;
        std::optional<bool> isSubmitting;
        std::optional<QString> error;
        std::optional<QString> initialContent;
        std::optional<bool> loaded;
        std::optional<MeetingNoteStatus> savedStatus;
        // Each wins over the value given beside it.
        bool clearError = false;
        bool clearSavedStatus = false;
    };
    MeetingNoteEditorState copyWith(const Changes& changes) const;

    bool isBusy() const { return isSavingDraft || isSubmitting; }

    bool operator==(const MeetingNoteEditorState&) const = default;
};

class MeetingNoteEditorNotifier : public Notifier<MeetingNoteEditorState> {
public:
    explicit MeetingNoteEditorNotifier(QString minuteId) : minuteId_(std::move(minuteId)) {}

    QCoro::Task<void> load();
    // Dropped, not queued, while the note loads or a save runs; completes when the save ends.
    QCoro::Task<void> saveDraft(QString text);
    QCoro::Task<void> submit(QString text);
    void clearError();

    const QString& minuteId() const { return minuteId_; }

protected:
    MeetingNoteEditorState build(Ref& ref) override;

private:
    QCoro::Task<void> save(QString text, MeetingNoteStatus status);

    QString minuteId_;
};
