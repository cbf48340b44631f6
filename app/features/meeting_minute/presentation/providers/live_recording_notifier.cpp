#include "features/meeting_minute/presentation/providers/live_recording_notifier.h"

#include "framework/state/ref.h"

LiveRecordingState LiveRecordingNotifier::build(Ref& ref) {
    ref.onDispose([this] { releaseEngine(); });
    return LiveRecordingState::idle();
}

void LiveRecordingNotifier::haltDraftPersistence() {
    halted_ = true;
}

void LiveRecordingNotifier::flushDraft() {
    if (halted_ || !state().isRecording) {
        return;
    }
    // Only an engine that is recording has a draft to write; none is part of the app.
}

void LiveRecordingNotifier::releaseEngine() {
    // Idle: no engine resources are held.
}

const NotifierProvider<LiveRecordingNotifier>
    liveRecordingNotifierProvider({.name = "liveRecordingNotifier"});
