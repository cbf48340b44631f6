#pragma once

#include "core/audio/audio_recorder_state.h"

#include <QWidget>

#include <optional>

class ProviderContainer;
struct LiveRecordingState;
struct SessionState;
struct TranscriptDraft;

// Sits once around the application's navigator for the whole run. Shows recorder failures
// and caption errors as error toasts (once per new value), asks the live recording to
// flush its draft when the application is hidden, suspended or quits, runs the transcript
// draft restore check after the first frame and whenever the user becomes signed in, and
// opens an offered draft in the record sheet.
class LiveRecordingOverlayHost : public QWidget {
    Q_OBJECT
public:
    static constexpr char logName[] = "LiveRecordingOverlayHost";

    LiveRecordingOverlayHost(ProviderContainer* container, QWidget* child,
                             QWidget* parent = nullptr);
    ~LiveRecordingOverlayHost() override;

    QWidget* child() const { return child_; }
    // Follows the session's container across resets.
    void setContainer(ProviderContainer* container);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void flushDraft();
    void maybeRestore();
    void onRecording(const LiveRecordingState& state);
    void onSession(const SessionState& state);
    void onRestore(const std::optional<TranscriptDraft>& draft);

    ProviderContainer* container_ = nullptr;
    QObject* subscriptions_ = nullptr;
    QWidget* child_;
    bool firstFrameScheduled_ = false;
    // Across containers: a sign-in brings a new one.
    bool lastSignedIn_ = false;
    std::optional<AudioRecorderFailure> lastFailure_;
    std::optional<QString> lastCaptionError_;
};
