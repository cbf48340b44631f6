/*
 * Drives one minute's summary from request to stored text. The first build queues summarize(),
 * which subscribes to the minute's stream and only then asks the repository for a summary. From
 * there the stream's callbacks move the state between summarizing, ready and failed, and save()
 * stores the text the state holds. State changes after build() go through update(), which replaces
 * just the named fields. Both coroutines take a lifetime token before waiting and check it before
 * touching a member again.
 */
#include "features/meeting_minute/presentation/providers/summarize_all_notes_notifier.h"

#include "core/logging/dev_log.h"
#include "features/meeting_minute/domain/entities/meeting_minute.h"
#include "features/meeting_minute/domain/repositories/meeting_minute_repository.h"
#include "features/meeting_minute/presentation/controllers/summary_stream_controller.h"
#include "features/meeting_minute/presentation/providers/meeting_minute_providers.h"
#include "features/meeting_minute/presentation/providers/meeting_minute_template_providers.h"

#include "framework/state/provider_family.h"
#include "framework/state/ref.h"
#include "utils/common/apply_change.h"

#include <QTimer>

SummarizeAllNotesState SummarizeAllNotesState::copyWith(const Changes& c) const {
    SummarizeAllNotesState next = *this;
    applyChange(next.phase, c.phase);
    applyChange(next.summary, c.summary);
    applyChange(next.isStreaming, c.isStreaming);
    applyChange(next.isSaving, c.isSaving);
    // An empty `error` means no change, so emptying the field needs its own flag.
    applyChange(next.error, c.error, c.clearError);
    applyChange(next.saved, c.saved);
    return next;
}

// Blankness is judged on a trimmed copy: "  " cannot be saved, while " text " can and keeps its
// blanks. save() does not check this itself, so callers have to.
bool SummarizeAllNotesState::canSave() const {
    return phase == SummarizePhase::ready && !isStreaming && !summary.trimmed().isEmpty();
}

bool viewerCanGenerateAllNote(const std::optional<QString>& userId, bool isCompanyOwner,
                              const MeetingMinute& minute) {
    if (isCompanyOwner) {
        return true;
    }
    // An empty id is refused before the comparison, so it can never match a creator whose id is
    // empty too. The owner has already passed and needs no id.
    if (!userId || userId->isEmpty()) {
        return false;
    }
    return minute.creator && minute.creator->id == *userId;
}

SummarizeAllNotesNotifier::SummarizeAllNotesNotifier(QString minuteId)
    : minuteId_(std::move(minuteId)) {
}

SummarizeAllNotesNotifier::~SummarizeAllNotesNotifier() = default;

SummarizeAllNotesState SummarizeAllNotesNotifier::build(Ref& ref) {
    ref.onDispose([this] {
        // The stream exists only once summarize() has asked for it.
        if (summaryStream_) {
            summaryStream_->dispose();
        }
    });
    // Kept for the notifier's life: a further build() resets the state but does not ask the server
    // again.
    if (!autoStarted_) {
        autoStarted_ = true;
        // After the first build has returned, and only while the notifier lives.
        const LifetimeToken alive = guard();
        // The timer has no context object, so the token alone keeps it from calling into a
        // destroyed notifier.
        QTimer::singleShot(0, [this, alive] {
            if (alive) {
                summarize();
            }
        });
    }
    return SummarizeAllNotesState{};
}

void SummarizeAllNotesNotifier::update(const SummarizeAllNotesState::Changes& changes) {
    setState(state().copyWith(changes));
}

// Creates the controller on first use and reuses it, so a repeated summarize() starts the same
// controller with the same callbacks.
SummaryStreamController& SummarizeAllNotesNotifier::obtainStream() {
    if (!summaryStream_) {
        ProviderContainer& container = ref().container();
        SummaryStreamController::Params params;
        params.meetingMinuteId = minuteId_;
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

// Text from before the restart is dropped, and canSave() stays false until new text arrives.
void SummarizeAllNotesNotifier::onStreamRestarted() {
    update({.phase = SummarizePhase::summarizing, .summary = QString(), .isStreaming = false});
}

// Each call carries the whole text so far, so it replaces the summary instead of being appended.
// The first one ends the summarizing phase.
void SummarizeAllNotesNotifier::onSummaryTextChanged(const QString& text) {
    update(
        {.phase = SummarizePhase::ready, .summary = text, .isStreaming = true, .clearError = true});
}

void SummarizeAllNotesNotifier::onStreamComplete() {
    // Ending the streaming is what lets canSave() become true; in any other phase completion
    // changes nothing.
    if (state().phase == SummarizePhase::ready) {
        update({.isStreaming = false});
    }
}

void SummarizeAllNotesNotifier::onStreamFailed() {
    devLogAs<SummarizeAllNotesNotifier>(QStringLiteral("summary stream failed for ") + minuteId_);
    // Partial text is dropped. No error message is set here, unlike a refused request in
    // summarize().
    update({.phase = SummarizePhase::failed, .summary = QString(), .isStreaming = false});
}

QCoro::Task<void> SummarizeAllNotesNotifier::summarize() {
    if (running_) {
        co_return;
    }
    // Set before the first wait, so a second call made meanwhile returns at the check above.
    running_ = true;
    update({.phase = SummarizePhase::summarizing,
            .summary = QString(),
            .isStreaming = false,
            .clearError = true});
    const LifetimeToken alive = guard();

    // Subscribed before the request goes out, so that text sent right after it is not missed.
    QCoro::Task<bool> starting = obtainStream().start();
    const bool subscribed = co_await starting;
    if (!alive) {
        co_return;
    }
    // Without a subscription the server is not asked at all.
    if (!subscribed) {
        running_ = false;
        update({.phase = SummarizePhase::failed});
        co_return;
    }

    // Read after the wait, so the template current at that moment counts. An empty id is passed on
    // as no template.
    std::optional<QString> templateId = ref().read(currentMeetingMinuteTemplateIdProvider).state();
    if (templateId && templateId->isEmpty()) {
        templateId.reset();
    }
    const std::shared_ptr<MeetingMinuteRepository> repository =
        ref().read(meetingMinuteRepositoryProvider);
    QCoro::Task<Result<>> asking = repository->summarize(minuteId_, templateId);
    const Result<> asked = co_await asking;
    if (!alive) {
        co_return;
    }
    // Released once the request is answered, not when the text is complete: a new summarize() may
    // start while text still arrives.
    running_ = false;
    if (const Failure* failure = asked.failure()) {
        // The subscription was made for this request, so it ends with it.
        summaryStream_->stop();
        update({.phase = SummarizePhase::failed, .error = failure->message});
        co_return;
    }
    summaryStream_->armWatchdog();
}

QCoro::Task<void> SummarizeAllNotesNotifier::save() {
    if (state().isSaving) {
        co_return;
    }
    update({.isSaving = true, .clearError = true});
    // Taken before the wait: text arriving while the save runs does not change what is stored.
    const LifetimeToken alive = guard();
    // Exactly as shown, surrounding blanks included.
    const QString summary = state().summary;
    const std::shared_ptr<MeetingMinuteRepository> repository =
        ref().read(meetingMinuteRepositoryProvider);
    QCoro::Task<Result<>> storing = repository->saveSummary(minuteId_, summary);
    const Result<> stored = co_await storing;
    if (!alive) {
        co_return;
    }
    if (const Failure* failure = stored.failure()) {
        // Phase and summary stay as they are, so the same text can be saved again.
        update({.isSaving = false, .error = failure->message});
        co_return;
    }
    // Comes before `saved` is set, because the sheet closes on that and this notifier may go with
    // it.
    ref().invalidate(meetingMinuteDetailProvider(minuteId_));
    update({.isSaving = false, .saved = true});
}

const NotifierProviderFamily<SummarizeAllNotesNotifier, QString>
    summarizeAllNotesNotifierProvider({.name = "summarizeAllNotes", .autoDispose = true});
