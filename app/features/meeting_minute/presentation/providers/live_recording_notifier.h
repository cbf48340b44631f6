#pragma once

#include "core/audio/audio_recorder_state.h"

#include "framework/state/notifier.h"
#include "framework/state/notifier_provider.h"

#include <QString>

#include <optional>

// What a live recording engine reports. No engine is part of the app, so the state stays
// the idle value; the members below are the ones the rest of the app reads.
struct LiveRecordingState {
    bool isRecording = false;
    // One toast per new record (a new seq is a new failure).
    std::optional<AudioRecorderFailure> recorderFailure;
    // Empty text: live captions are unavailable; other text is a server error key.
    std::optional<QString> captionError;

    static LiveRecordingState idle() { return {}; }

    bool operator==(const LiveRecordingState&) const = default;
};

// Holds the live recording state. Created idle and stays idle: nothing here starts or
// stops a recording. Once halted (the logout clean-up, before the drafts are wiped) it
// writes no transcript draft for the rest of its life.
class LiveRecordingNotifier : public Notifier<LiveRecordingState> {
public:
    static constexpr char logName[] = "LiveRecordingNotifier";

    void haltDraftPersistence();
    // Writes the running recording's draft at once unless halted; idle, there is none.
    void flushDraft();

    bool isDraftPersistenceHalted() const { return halted_; }

protected:
    LiveRecordingState build(Ref& ref) override;

    // For an engine (and tests) to report into.
    void report(LiveRecordingState next) { setState(std::move(next)); }

private:
    void releaseEngine();

    bool halted_ = false;
};

// Kept alive for the container's life (replaced with it at logout and sign-in).
extern const NotifierProvider<LiveRecordingNotifier> liveRecordingNotifierProvider;
