/*
 * Holds the saving state of an edit sheet for a minute's transcript or summary. The two subclasses
 * differ only in the repository call they wrap as a request; the base class sends it, turns away
 * repeats and converts the result into state. Success leaves saved set for good, while a failure
 * leaves a message and lets the same sheet try again.
 */
#include "features/meeting_minute/presentation/providers/meeting_minute_text_edit_notifier.h"

#include "features/meeting_minute/domain/repositories/meeting_minute_repository.h"
#include "features/meeting_minute/presentation/providers/meeting_minute_providers.h"

#include "framework/state/ref.h"
#include "utils/common/apply_change.h"

MeetingMinuteTextEditState MeetingMinuteTextEditState::copyWith(const Changes& c) const {
    MeetingMinuteTextEditState next = *this;
    applyChange(next.isSaving, c.isSaving);
    applyChange(next.error, c.error, c.clearError);
    applyChange(next.saved, c.saved);
    return next;
}

MeetingMinuteTextEditState MeetingMinuteTextEditNotifier::build(Ref&) {
    return {};
}

void MeetingMinuteTextEditNotifier::clearError() {
    setState(state().copyWith({.clearError = true}));
}

// Takes the request by value, so the callable and the text it captured live in this coroutine's
// frame until the send has ended.
QCoro::Task<void> MeetingMinuteTextEditNotifier::runSave(Request request) {
    // A saved text's sheet is closing; nothing more is sent from it.
    if (state().isSaving || state().saved) {
        co_return;
    }
    // Set before the first wait, so a second call made meanwhile meets isSaving and returns.
    setState(state().copyWith({.isSaving = true, .clearError = true}));
    const std::shared_ptr<MeetingMinuteRepository> repository =
        ref().read(meetingMinuteRepositoryProvider);
    const LifetimeToken alive = guard();
    QCoro::Task<Result<>> sending = request(repository);
    const Result<> result = co_await sending;
    if (!alive) {
        co_return;
    }
    if (const Failure* failure = result.failure()) {
        setState(state().copyWith({.isSaving = false, .error = failure->message}));
        co_return;
    }
    // The detail is invalidated before saved is published, so whatever reacts to saved finds the
    // old detail already marked for reload.
    ref().invalidate(meetingMinuteDetailProvider(minuteId_));
    setState(state().copyWith({.isSaving = false, .saved = true}));
}

QCoro::Task<void> MeetingMinuteTranscriptEditNotifier::save(qint64 recordingSeconds,
                                                            QString transcript) {
    const QString id = minuteId();
    QCoro::Task<void> saving =
        runSave([id, recordingSeconds, transcript](std::shared_ptr<MeetingMinuteRepository> repo) {
            return repo->saveTranscript(id, recordingSeconds, transcript);
        });
    co_await saving;
}

QCoro::Task<void> MeetingMinuteSummaryEditNotifier::save(QString summary) {
    const QString id = minuteId();
    QCoro::Task<void> saving =
        runSave([id, summary](std::shared_ptr<MeetingMinuteRepository> repo) {
            return repo->editSummary(id, summary);
        });
    co_await saving;
}

// Two separate families, so the transcript and summary sheets of one minute do not share isSaving,
// error or saved.
const NotifierProviderFamily<MeetingMinuteTranscriptEditNotifier, QString>
    meetingMinuteTranscriptEditProvider({.name = "meetingMinuteTranscriptEdit",
                                         .autoDispose = true});
const NotifierProviderFamily<MeetingMinuteSummaryEditNotifier, QString>
    meetingMinuteSummaryEditProvider({.name = "meetingMinuteSummaryEdit", .autoDispose = true});
