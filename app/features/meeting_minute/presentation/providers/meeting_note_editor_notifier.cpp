/*
 * Reads the user's note of a minute and saves it as a draft or as submitted, publishing each stage
 * as state. build returns a loading state and queues load; until that read has ended, saves are
 * dropped. saveDraft and submit both go through save, which lets one save run at a time and
 * records the status that succeeded. After each wait the code checks that the notifier still lives
 * before it touches the state.
 */
#include "features/meeting_minute/domain/usecases/meeting_note_use_cases.h"
#include "features/meeting_minute/presentation/providers/meeting_note_providers.h"

#include "framework/state/ref.h"
#include "utils/common/apply_change.h"

#include <QMetaObject>
#include <QObject>

MeetingNoteEditorState
MeetingNoteEditorState::copyWith(const MeetingNoteEditorState::Changes& changes) const {
    MeetingNoteEditorState next = *this;
    applyChange(next.isLoading, changes.isLoading);
    applyChange(next.isSavingDraft, changes.isSavingDraft);
    applyChange(next.isSubmitting, changes.isSubmitting);
    applyChange(next.error, changes.error, changes.clearError);
    applyChange(next.initialContent, changes.initialContent);
    applyChange(next.loaded, changes.loaded);
    applyChange(next.savedStatus, changes.savedStatus, changes.clearSavedStatus);
    return next;
}

MeetingNoteEditorState MeetingNoteEditorNotifier::build(Ref& ref) {
    // Started after the first state exists: a read that ends at once publishes into it.
    QMetaObject::invokeMethod(
        ref.lifetime(),
        [this, alive = guard()] {
            if (alive) {
                // Nobody awaits the task: a QCoro coroutine runs on after its task object is
                // destroyed, and load publishes its own outcome.
                QCoro::Task<void> loading = load();
                Q_UNUSED(loading);
            }
        },
        Qt::QueuedConnection);
    return MeetingNoteEditorState{};
}

// Does not set isLoading itself, since the initial state already has it true.
QCoro::Task<void> MeetingNoteEditorNotifier::load() {
    const LifetimeToken alive = guard();
    const std::shared_ptr<GetMyMeetingNoteUseCase> useCase =
        ref().read(getMyMeetingNoteUseCaseProvider);
    QCoro::Task<Result<MeetingNote>> reading = useCase->call(minuteId_);
    const Result<MeetingNote> result = co_await reading;
    if (!alive || !mounted()) {
        co_return;
    }
    if (const auto* success = result.success()) {
        setState(state().copyWith(
            {.isLoading = false, .initialContent = success->data.keyNote, .loaded = true}));
        co_return;
    }
    // loaded turns true here as well, with initialContent left unset, so a view can tell that the
    // read ended without a note.
    setState(
        state().copyWith({.isLoading = false, .error = result.failure()->message, .loaded = true}));
}

QCoro::Task<void> MeetingNoteEditorNotifier::saveDraft(QString text) {
    return save(std::move(text), MeetingNoteStatus::draft);
}

QCoro::Task<void> MeetingNoteEditorNotifier::submit(QString text) {
    return save(std::move(text), MeetingNoteStatus::submitted);
}

QCoro::Task<void> MeetingNoteEditorNotifier::save(QString text, MeetingNoteStatus status) {
    const MeetingNoteEditorState& current = state();
    if (current.isLoading || current.isSavingDraft || current.isSubmitting) {
        co_return;
    }
    // One status sets both flags: submitted gives isSavingDraft false and isSubmitting true, draft
    // the reverse.
    const bool draft = status == MeetingNoteStatus::draft;
    setState(current.copyWith({.isSavingDraft = draft,
                               .isSubmitting = !draft,
                               .clearError = true,
                               .clearSavedStatus = true}));
    const LifetimeToken alive = guard();
    const std::shared_ptr<SaveMyMeetingNoteUseCase> useCase =
        ref().read(saveMyMeetingNoteUseCaseProvider);
    QCoro::Task<Result<MeetingNote>> saving = useCase->call(minuteId_, text, status);
    const Result<MeetingNote> result = co_await saving;
    if (!alive || !mounted()) {
        co_return;
    }
    if (result.isSuccess()) {
        setState(state().copyWith(
            {.isSavingDraft = false, .isSubmitting = false, .savedStatus = status}));
        co_return;
    }
    // savedStatus was cleared when the save started, so after a failure it stays empty and the
    // message alone tells the outcome.
    setState(state().copyWith(
        {.isSavingDraft = false, .isSubmitting = false, .error = result.failure()->message}));
}

void MeetingNoteEditorNotifier::clearError() {
    setState(state().copyWith({.clearError = true}));
}
