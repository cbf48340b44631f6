/*
 * Drives the sheets that follow a recording: it stores the transcript, asks for a summary, shows
 * the text as it streams in and stores the result. summarize works in a fixed order of transcript,
 * stream subscription, request and watchdog; from then on the stream's callbacks move the state.
 * Editing, summarizing and saving share one path for the transcript, which lets callers with the
 * same text wait on one flight. A coroutine that touches the state after a wait first checks its
 * lifetime token.
 */
#include "features/meeting_minute/presentation/providers/record_meeting_minute_notifier.h"

#include "core/logging/dev_log.h"
#include "features/meeting_minute/domain/repositories/meeting_minute_repository.h"
#include "features/meeting_minute/domain/repositories/transcript_draft_repository.h"
#include "features/meeting_minute/presentation/controllers/summary_stream_controller.h"
#include "features/meeting_minute/presentation/providers/meeting_minute_providers.h"
#include "features/meeting_minute/presentation/providers/meeting_minute_template_providers.h"
#include "features/meeting_minute/presentation/providers/transcript_draft_providers.h"

#include "framework/async/shared_flight.h"
#include "framework/state/provider_family.h"
#include "framework/state/ref.h"
#include "utils/common/apply_change.h"

RecordMeetingMinuteState RecordMeetingMinuteState::copyWith(const Changes& c) const {
    RecordMeetingMinuteState next = *this;
    applyChange(next.step, c.step);
    applyChange(next.transcript, c.transcript);
    applyChange(next.summary, c.summary, c.clearSummary);
    applyChange(next.isSummarizing, c.isSummarizing);
    applyChange(next.isStreaming, c.isStreaming);
    applyChange(next.summarizeFailed, c.summarizeFailed);
    applyChange(next.isSaving, c.isSaving);
    applyChange(next.error, c.error, c.clearError);
    return next;
}

// Having text is not enough: with "Some text" and isStreaming true the answer is false, since more
// may follow. A summary of spaces alone trims to empty and gives false too.
bool RecordMeetingMinuteState::canFinish() const {
    if (isSummarizing || isStreaming || summarizeFailed) {
        return false;
    }
    return summary && !summary->trimmed().isEmpty();
}

RecordMeetingMinuteNotifier::RecordMeetingMinuteNotifier(RecordMeetingMinuteSheetKey key)
    : key_(std::move(key)) {
}

// Defined here, where SummaryStreamController is a complete type, because the unique_ptr needs
// that to delete it; the header only declares the class.
RecordMeetingMinuteNotifier::~RecordMeetingMinuteNotifier() = default;

RecordMeetingMinuteState RecordMeetingMinuteNotifier::build(Ref& ref) {
    ref.onDispose([this] {
        // The stream is created on first use, so there is none if the sheet closes without
        // summarizing.
        if (summaryStream_) {
            summaryStream_->dispose();
        }
    });
    RecordMeetingMinuteState initial;
    initial.meetingMinuteId = key_.meetingMinuteId;
    initial.transcript = key_.initialTranscript;
    return initial;
}

void RecordMeetingMinuteNotifier::update(const RecordMeetingMinuteState::Changes& changes) {
    setState(state().copyWith(changes));
}

void RecordMeetingMinuteNotifier::goToSummarizeStep() {
    update({.step = RecordMeetingMinuteStep::summarize});
}

// One controller serves every attempt of this notifier: the first call wires it and later calls
// return the same one, so a retry adds no second set of callbacks.
SummaryStreamController& RecordMeetingMinuteNotifier::obtainStream() {
    if (!summaryStream_) {
        ProviderContainer& container = ref().container();
        SummaryStreamController::Params params;
        params.meetingMinuteId = key_.meetingMinuteId;
        params.awaitConnection = SummaryStreamController::connectionWaitOf(container);
        params.subscribe = SummaryStreamController::subscribeWithServiceOf(container);
        // The controller is disposed with this notifier, so its callbacks never outlive it.
        params.onTextChanged = [this](const QString& text) { onSummaryTextChanged(text); };
        params.onComplete = [this] { onStreamComplete(); };
        params.onFailed = [this] { onStreamFailed(); };
        params.onRestarted = [this] { onStreamRestarted(); };
        summaryStream_ =
            std::make_unique<SummaryStreamController>(std::move(params), ref().timeSource());
    }
    return *summaryStream_;
}

// Goes back to waiting for the first text and drops what had arrived so far.
void RecordMeetingMinuteNotifier::onStreamRestarted() {
    update({.isSummarizing = true, .isStreaming = false, .clearSummary = true});
}

// The text replaces the summary and is not appended to it. Its arrival also ends the waiting
// phase, so isSummarizing turns false as isStreaming turns true.
void RecordMeetingMinuteNotifier::onSummaryTextChanged(const QString& text) {
    update({.summary = text, .isSummarizing = false, .isStreaming = true, .clearError = true});
}

void RecordMeetingMinuteNotifier::onStreamComplete() {
    // A completion without any text leaves the flags as they are.
    if (state().summary) {
        update({.isStreaming = false});
    }
}

void RecordMeetingMinuteNotifier::onStreamFailed() {
    devLogAs<RecordMeetingMinuteNotifier>(QStringLiteral("summary stream failed for ") +
                                          key_.meetingMinuteId);
    // The partial summary goes too, so save cannot store a cut text as if it were finished. No
    // message is set; summarizeFailed alone reports this.
    update({.isSummarizing = false,
            .isStreaming = false,
            .summarizeFailed = true,
            .clearSummary = true});
}

QCoro::Task<void> RecordMeetingMinuteNotifier::summarize() {
    if (state().isSummarizing) {
        co_return;
    }
    const QString minuteId = key_.meetingMinuteId;
    if (minuteId.isEmpty()) {
        devLogAs<RecordMeetingMinuteNotifier>(
            QStringLiteral("summarize skipped — event has no meeting_minute_id"));
        update({.summarizeFailed = true});
        co_return;
    }
    // Before the first wait, so a sheet opened right after sees it.
    update({.isSummarizing = true,
            .isStreaming = false,
            .summarizeFailed = false,
            .clearSummary = true,
            .clearError = true});
    const LifetimeToken alive = guard();

    // The transcript goes first, so the summary is asked for only after the server has accepted
    // the current text.
    QCoro::Task<Result<>> saving = saveTranscriptIfChanged();
    const Result<> saved = co_await saving;
    if (!alive) {
        co_return;
    }
    if (const Failure* failure = saved.failure()) {
        update({.isSummarizing = false, .summarizeFailed = true, .error = failure->message});
        co_return;
    }

    // Subscribed before the request is sent, so text published right after the server accepts it
    // is not missed.
    QCoro::Task<bool> starting = obtainStream().start();
    const bool subscribed = co_await starting;
    if (!alive) {
        co_return;
    }
    if (!subscribed) {
        update({.isSummarizing = false, .summarizeFailed = true});
        co_return;
    }

    // The template chosen at this moment, not when the sheet opened.
    std::optional<QString> templateId = ref().read(currentMeetingMinuteTemplateIdProvider).state();
    // An empty id counts as no choice, so the repository gets either a non-empty id or none.
    if (templateId && templateId->isEmpty()) {
        templateId.reset();
    }
    const std::shared_ptr<MeetingMinuteRepository> repository =
        ref().read(meetingMinuteRepositoryProvider);
    QCoro::Task<Result<>> asking = repository->summarize(minuteId, templateId);
    const Result<> asked = co_await asking;
    if (!alive) {
        co_return;
    }
    if (const Failure* failure = asked.failure()) {
        // The subscription was opened for a request that has now failed. summaryStream_ is set
        // here because obtainStream ran above.
        summaryStream_->stop();
        update({.isSummarizing = false, .summarizeFailed = true, .error = failure->message});
        co_return;
    }
    // Armed last, so the time spent saving, subscribing and asking does not count.
    summaryStream_->armWatchdog();
}

QCoro::Task<Result<>> RecordMeetingMinuteNotifier::saveTranscriptIfChanged() {
    const QString text = state().transcript.trimmed();
    // Compares trimmed texts: after "Hello" was saved, an edit to "Hello " trims to the same text
    // and succeeds without a request.
    if (lastSavedTranscript_ && *lastSavedTranscript_ == text) {
        co_return Success<>{};
    }
    std::shared_ptr<SaveFlight> flight;
    if (pendingTranscriptSave_ && pendingTranscriptSave_->text == text) {
        flight = pendingTranscriptSave_->flight;
    } else {
        flight = std::make_shared<SaveFlight>();
        // Recorded before the post starts, because a QCoro coroutine runs at once: a send that
        // ended without suspending would clear the entry, and recording it afterwards would leave
        // a finished flight pending.
        pendingTranscriptSave_ = PendingSave{flight, text};
        // Runs on its own; every caller of this text waits on the flight.
        postTranscript(flight, text);
    }
    QCoro::Task<Result<>> waiting = SaveFlight::wait(flight);
    const Result<> result = co_await waiting;
    co_return result;
}

QCoro::Task<void> RecordMeetingMinuteNotifier::postTranscript(std::shared_ptr<SaveFlight> flight,
                                                              QString text) {
    const std::shared_ptr<MeetingMinuteRepository> repository =
        ref().read(meetingMinuteRepositoryProvider);
    const LifetimeToken alive = guard();
    QCoro::Task<Result<>> sending =
        repository->saveTranscript(key_.meetingMinuteId, key_.recordingSeconds, text);
    const Result<> result = co_await sending;
    if (alive) {
        // Clears only its own entry. If text B was posted while A was in flight, the entry holds
        // B's flight and must survive A's return, so later callers can still join B.
        if (pendingTranscriptSave_ && pendingTranscriptSave_->flight == flight) {
            pendingTranscriptSave_.reset();
        }
        // A failure leaves lastSavedTranscript_ alone, so the next call with this text sends it
        // again.
        if (result.isSuccess()) {
            lastSavedTranscript_ = text;
            QCoro::Task<void> consuming = consumeDraft();
            co_await consuming;
        }
    }
    // Finished even when the notifier went, so nothing waits forever.
    flight->finish(result);
}

QCoro::Task<void> RecordMeetingMinuteNotifier::consumeDraft() {
    // Copied into the frame, because the notifier may be gone after the delete and only locals are
    // used from there on.
    const QString draftId = key_.draftId;
    if (draftId.isEmpty()) {
        co_return;
    }
    const std::shared_ptr<TranscriptDraftRepository> drafts =
        ref().read(transcriptDraftRepositoryProvider);
    QCoro::Task<void> deleting = drafts->deleteById(draftId);
    co_await deleting;
    devLogAs<RecordMeetingMinuteNotifier>(QStringLiteral("draft ") + draftId +
                                          QStringLiteral(" consumed"));
}

// The state comes first, as eagerSaveTranscript reads the text from it. The draft is updated
// before the send starts, since a successful save deletes it.
void RecordMeetingMinuteNotifier::applyEditedTranscript(const QString& text) {
    update({.transcript = text});
    if (!key_.draftId.isEmpty()) {
        // The crash-safe copy follows the edit; nothing waits for it.
        const std::shared_ptr<TranscriptDraftRepository> drafts =
            ref().read(transcriptDraftRepositoryProvider);
        drafts->updateTranscript(key_.draftId, text);
    }
    eagerSaveTranscript();
}

// Reports a failure through error alone and leaves isSaving untouched. A summarize or save that
// follows with the same text joins this send.
QCoro::Task<void> RecordMeetingMinuteNotifier::eagerSaveTranscript() {
    if (key_.meetingMinuteId.isEmpty()) {
        devLogAs<RecordMeetingMinuteNotifier>(
            QStringLiteral("eager transcript save skipped — no meeting_minute_id"));
        co_return;
    }
    const LifetimeToken alive = guard();
    QCoro::Task<Result<>> saving = saveTranscriptIfChanged();
    const Result<> result = co_await saving;
    if (!alive) {
        co_return;
    }
    if (const Failure* failure = result.failure()) {
        update({.error = failure->message});
    }
}

QCoro::Task<bool> RecordMeetingMinuteNotifier::save() {
    if (state().isSaving) {
        co_return false;
    }
    const QString minuteId = key_.meetingMinuteId;
    if (minuteId.isEmpty()) {
        // Nowhere to save it; keeping the draft would reopen the sheet at every start.
        devLogAs<RecordMeetingMinuteNotifier>(
            QStringLiteral("save: no meeting_minute_id — nothing to persist"));
        QCoro::Task<void> consuming = consumeDraft();
        co_await consuming;
        co_return true;
    }
    update({.isSaving = true, .clearError = true});
    const LifetimeToken alive = guard();

    QCoro::Task<Result<>> saving = saveTranscriptIfChanged();
    const Result<> saved = co_await saving;
    if (!alive) {
        co_return false;
    }
    if (const Failure* failure = saved.failure()) {
        update({.isSaving = false, .error = failure->message});
        co_return false;
    }

    // Read after the wait, so a summary that arrived while the transcript was being sent is
    // included.
    const QString summary = state().summary.value_or(QString()).trimmed();
    // A summary still arriving is not saved.
    if (!summary.isEmpty() && !state().isStreaming) {
        const std::shared_ptr<MeetingMinuteRepository> repository =
            ref().read(meetingMinuteRepositoryProvider);
        QCoro::Task<Result<>> storing = repository->saveSummary(minuteId, summary);
        const Result<> stored = co_await storing;
        if (!alive) {
            co_return false;
        }
        if (const Failure* failure = stored.failure()) {
            // The transcript is already stored at this point, so a repeated save with unchanged
            // text skips it and sends only the summary.
            update({.isSaving = false, .error = failure->message});
            co_return false;
        }
    }
    // Reached without a summary to store as well, since the transcript alone may have changed the
    // detail.
    ref().invalidate(meetingMinuteDetailProvider(minuteId));
    update({.isSaving = false});
    co_return true;
}

const NotifierProviderFamily<RecordMeetingMinuteNotifier, RecordMeetingMinuteSheetKey>
    recordMeetingMinuteNotifierProvider({.name = "recordMeetingMinute", .autoDispose = true});
