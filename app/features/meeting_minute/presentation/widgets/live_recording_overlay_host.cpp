/*
 * Wraps a child widget and turns changes in the current ProviderContainer into toasts, restore
 * checks and the record sheet. New recorder and caption failures are shown once, an offered draft
 * is taken and opened in the sheet, and a sign-in starts a restore check. setContainer() replaces
 * the subscriptions together, so the handlers follow one container at a time. The running draft is
 * flushed when the application is hidden, suspended or about to quit.
 */
#include "features/meeting_minute/presentation/widgets/live_recording_overlay_host.h"

#include "core/audio/audio_recorder_failure_message.h"
#include "core/logging/dev_log.h"
#include "core/session/app_keys.h"
#include "features/auth/presentation/session_providers.h"
#include "features/meeting_minute/presentation/providers/live_recording_notifier.h"
#include "features/meeting_minute/presentation/providers/transcript_draft_providers.h"
#include "features/meeting_minute/presentation/widgets/record_meeting_minute_side_sheet.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_ext.h"
#include "l10n/texts/meeting_minute_texts.h"
#include "shared/toast/app_toast.h"

#include "framework/navigation/navigator.h"
#include "framework/state/provider_container.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTimer>
#include <QVBoxLayout>

LiveRecordingOverlayHost::LiveRecordingOverlayHost(ProviderContainer* container, QWidget* child,
                                                   QWidget* parent)
    : QWidget(parent), child_(child) {
    setObjectName(QStringLiteral("liveRecordingOverlayHost"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (child_) {
        layout->addWidget(child_);
    }
    // The state signal belongs to QGuiApplication; under a plain QCoreApplication only the quit
    // signal below is connected.
    if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(gui, &QGuiApplication::applicationStateChanged, this,
                [this](Qt::ApplicationState state) {
                    // Merely losing focus gives ApplicationInactive, which does not flush.
                    if (state == Qt::ApplicationHidden || state == Qt::ApplicationSuspended) {
                        flushDraft();
                    }
                });
    }
    if (QCoreApplication* app = QCoreApplication::instance()) {
        connect(app, &QCoreApplication::aboutToQuit, this, [this] { flushDraft(); });
    }
    // Runs last, as the new listeners can call back into this object.
    setContainer(container);
}

LiveRecordingOverlayHost::~LiveRecordingOverlayHost() = default;

void LiveRecordingOverlayHost::setContainer(ProviderContainer* container) {
    // The listeners are tied to this object, so deleting it detaches them from the old container.
    // The pointer is reset at once because a null container returns early, and a later call
    // deletes it again.
    delete subscriptions_;
    subscriptions_ = nullptr;
    container_ = container;
    if (!container_) {
        return;
    }
    subscriptions_ = new QObject(this);
    // A new container starts idle: its first values are not news.
    const LiveRecordingState& recording = container_->read(liveRecordingNotifierProvider).state();
    // onRecording() compares against these, so a failure already present in the new container
    // raises no toast.
    lastFailure_ = recording.recorderFailure;
    lastCaptionError_ = recording.captionError;
    container_->listen(liveRecordingNotifierProvider, subscriptions_,
                       [this](const LiveRecordingState& state) { onRecording(state); });
    // Unlike the recording listener, this one and the session one also ask for the value already
    // there: a draft offered before the swap still has to be taken.
    container_->listen(
        transcriptDraftRestoreProvider, subscriptions_,
        [this](const std::optional<TranscriptDraft>& draft) { onRestore(draft); }, true);
    container_->listen(
        sessionProvider, subscriptions_, [this](const SessionState& state) { onSession(state); },
        true);
}

void LiveRecordingOverlayHost::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A widget can be shown many times, but only the first show starts a check. The zero timer
    // lets the show finish first, and with `this` as context it is dropped if the host is
    // destroyed.
    if (!firstFrameScheduled_) {
        firstFrameScheduled_ = true;
        QTimer::singleShot(0, this, [this] { maybeRestore(); });
    }
}

void LiveRecordingOverlayHost::flushDraft() {
    if (container_) {
        container_->read(liveRecordingNotifierProvider).flushDraft();
    }
}

// Reached from the first show and from each sign-in; the notifier's own flag keeps that to one
// offer. When the application starts signed out, the first check does nothing and the one after
// sign-in makes the offer.
void LiveRecordingOverlayHost::maybeRestore() {
    if (container_) {
        // Runs on by itself; its offer arrives through the restore provider.
        container_->read(transcriptDraftRestoreProvider).maybeRestore();
    }
}

void LiveRecordingOverlayHost::onRecording(const LiveRecordingState& state) {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    // The state also changes for other reasons, so only a different failure counts. Clearing is
    // remembered too: the same failure twice in a row gives one toast, but failure, none, failure
    // gives two.
    if (state.recorderFailure != lastFailure_) {
        lastFailure_ = state.recorderFailure;
        if (state.recorderFailure) {
            AppToast::show(
                AudioRecorderFailureMessage::localizedMessage(*state.recorderFailure, texts),
                AppToast::Options{.isError = true});
        }
    }
    if (state.captionError != lastCaptionError_) {
        lastCaptionError_ = state.captionError;
        if (state.captionError) {
            // An error that is present but empty has no text to resolve, so the general captions
            // message stands in.
            const QString message =
                state.captionError->isEmpty()
                    ? texts.meetingMinuteTexts().mm_live_captions_unavailable()
                    : AppLocalizationsExt::resolve_api_error(texts, *state.captionError);
            AppToast::show(message, AppToast::Options{.isError = true});
        }
    }
}

// Acts only on the step from signed out to signed in; further session changes while signed in
// start nothing. setContainer() does not reset `lastSignedIn_`, so the step is also seen when the
// container was replaced in between.
void LiveRecordingOverlayHost::onSession(const SessionState& state) {
    const bool signedIn = state.isAuthenticated();
    const bool turnedOn = signedIn && !lastSignedIn_;
    lastSignedIn_ = signedIn;
    if (turnedOn) {
        maybeRestore();
    }
}

void LiveRecordingOverlayHost::onRestore(const std::optional<TranscriptDraft>& offered) {
    // Also ends the nested call that consumeRestore() below causes by emptying the state.
    if (!offered || !container_) {
        return;
    }
    // Copied first, because `offered` may refer to the very state that consumeRestore() empties.
    const TranscriptDraft draft = *offered;
    // Taken once, whether or not a sheet can open.
    container_->read(transcriptDraftRestoreProvider).consumeRestore();
    Navigator* navigator = navigatorKey.currentState();
    if (!navigator) {
        devLogAs<LiveRecordingOverlayHost>(
            QStringLiteral("navigatorKey.currentContext is null — draft restore sheet skipped"));
        return;
    }
    AppToast::show(AppLocalizations::orEnglish(this).meetingMinuteTexts().mm_transcript_restored());
    // Opens the sheet with what the draft holds; `audioPath` is empty when the restore check found
    // the file gone.
    showRecordMeetingMinuteSheet(navigator, *container_,
                                 RecordMeetingMinuteSheetKey{
                                     .audioPath = draft.audioPath,
                                     .draftId = draft.id,
                                     .eventId = draft.eventId,
                                     .initialTranscript = draft.transcript,
                                     .meetingMinuteId = draft.meetingMinuteId,
                                     .recordingSeconds = draft.recordingSeconds,
                                 });
}
