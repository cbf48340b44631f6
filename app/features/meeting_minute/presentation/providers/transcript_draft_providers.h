#pragma once

#include "features/meeting_minute/domain/entities/transcript_draft.h"

#include "framework/state/notifier.h"
#include "framework/state/notifier_provider.h"
#include "framework/state/provider.h"

#include <QCoroTask>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class TranscriptDraftLocalDataSource;
class TranscriptDraftRepository;

// Yields the recordings folder ("meeting_recordings" in the application-support folder),
// created with its parents on every call.
using LiveRecordingDirectory = std::function<QCoro::Task<QString>()>;

// All kept alive for the container's life.
extern const Provider<std::shared_ptr<TranscriptDraftLocalDataSource>>
    transcriptDraftLocalDataSourceProvider;
extern const Provider<std::shared_ptr<TranscriptDraftRepository>> transcriptDraftRepositoryProvider;
extern const Provider<LiveRecordingDirectory> liveRecordingDirectoryProvider;

// Offers the newest restorable draft once per run of the application: the state is that
// draft from the offer until the overlay host takes it (consumeRestore), none otherwise.
// Whether the offer was made is process-wide: it outlives every container, so a sign-in
// after a logout in the same run offers nothing unless reoffer() asks again.
class TranscriptDraftRestoreNotifier : public Notifier<std::optional<TranscriptDraft>> {
public:
    static constexpr char logName[] = "TranscriptDraftRestoreNotifier";

    // Does nothing once offered or while signed out; otherwise marks the offer as made
    // (before its first wait, so two checks started together offer at most once) and
    // offers the newest restorable draft, its audio path emptied when the file is gone.
    virtual QCoro::Task<void> maybeRestore();
    // Forgets that the offer was made, then offers again.
    virtual QCoro::Task<void> reoffer();
    void consumeRestore();

    static bool offeredThisRun();
    // Tests only: a fresh run.
    static void resetOfferedForTests();

protected:
    std::optional<TranscriptDraft> build(Ref& ref) override;

private:
    QCoro::Task<TranscriptDraft> withVerifiedAudio(TranscriptDraft draft);
};

extern const NotifierProvider<TranscriptDraftRestoreNotifier> transcriptDraftRestoreProvider;
