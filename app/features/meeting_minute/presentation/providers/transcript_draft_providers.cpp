/*
 * Wires up the storage of transcript drafts and offers a kept draft for restoring. The repository
 * is built on the local data source, which is built on the database's drafts DAO. maybeRestore()
 * asks the repository for a draft, checks its audio file and publishes the result as the
 * notifier's state, which a listener takes and then empties with consumeRestore(). A process-wide
 * flag limits this to one offer per run, and reoffer() clears it first.
 */
#include "features/meeting_minute/presentation/providers/transcript_draft_providers.h"

#include "base_repositories/local_persistence/app_database.h"
#include "core/cleaners/kept_draft_reoffer.h"
#include "core/logging/dev_log.h"
#include "core/logging/exception_text.h"
#include "features/auth/presentation/session_providers.h"
#include "features/meeting_minute/data/audio/pcm_wav_writer.h"
#include "features/meeting_minute/data/datasources/transcript_draft_local_data_source.h"
#include "features/meeting_minute/data/repositories/transcript_draft_repository_impl.h"
#include "shared/data_directories.h"

#include "framework/sqlite/private_files.h"
#include "framework/state/provider_container.h"

#include <QDir>
#include <QFileInfo>

#include <exception>

namespace {

// Process-wide on purpose: a sign-in or logout replaces the container, not the run.
bool gTranscriptDraftOffered = false;

// Nothing is awaited here, so the folder exists as soon as the call returns; it is a coroutine
// only to fit LiveRecordingDirectory.
QCoro::Task<QString> ensureRecordingDirectory() {
    const QString path = appDataDirectory() + QStringLiteral("/meeting_recordings");
    private_files::makeFolder(path);
    co_return path;
}

} // namespace

const Provider<std::shared_ptr<TranscriptDraftLocalDataSource>>
    transcriptDraftLocalDataSourceProvider(
        [](Ref& ref) {
            const std::shared_ptr<AppDatabase>& db = ref.watch(appDatabaseProvider);
            return std::make_shared<TranscriptDraftLocalDataSource>(db->transcriptDraftsDao());
        },
        {.name = "transcriptDraftLocalDataSource"});

const Provider<std::shared_ptr<TranscriptDraftRepository>> transcriptDraftRepositoryProvider(
    [](Ref& ref) -> std::shared_ptr<TranscriptDraftRepository> {
        return std::make_shared<TranscriptDraftRepositoryImpl>(
            ref.watch(transcriptDraftLocalDataSourceProvider));
    },
    {.name = "transcriptDraftRepository"});

// Provides the function, not a path: the folder is made when a caller runs it, not when the
// provider is read.
const Provider<LiveRecordingDirectory> liveRecordingDirectoryProvider(
    [](Ref&) -> LiveRecordingDirectory { return ensureRecordingDirectory; },
    {.name = "liveRecordingDirectory"});

// Starts empty and looks for nothing by itself; a draft appears only after maybeRestore() or
// reoffer().
std::optional<TranscriptDraft> TranscriptDraftRestoreNotifier::build(Ref&) {
    return std::nullopt;
}

bool TranscriptDraftRestoreNotifier::offeredThisRun() {
    return gTranscriptDraftOffered;
}

// The flag outlives containers, so without this one test's offer would block the next test's in
// the same process.
void TranscriptDraftRestoreNotifier::resetOfferedForTests() {
    gTranscriptDraftOffered = false;
}

QCoro::Task<void> TranscriptDraftRestoreNotifier::maybeRestore() {
    if (gTranscriptDraftOffered) {
        co_return;
    }
    // Checked before the flag is set: a call made while signed out does not use up the run's
    // offer, and the call after sign-in can still make it.
    if (!ref().read(sessionProvider).state().isAuthenticated()) {
        co_return;
    }
    gTranscriptDraftOffered = true;
    const LifetimeToken alive = guard();
    // Callers may drop the task, so an exception would reach nobody; it is logged here, including
    // one from the audio check.
    try {
        const std::shared_ptr<TranscriptDraftRepository> repository =
            ref().read(transcriptDraftRepositoryProvider);
        QCoro::Task<std::optional<TranscriptDraft>> reading = repository->latestRestorable();
        const std::optional<TranscriptDraft> draft = co_await reading;
        // The flag stays set when no draft is found or reading fails, so later calls in this run
        // do nothing until reoffer().
        if (!alive || !draft) {
            co_return;
        }
        QCoro::Task<TranscriptDraft> verifying = withVerifiedAudio(*draft);
        const TranscriptDraft verified = co_await verifying;
        if (!alive) {
            co_return;
        }
        devLogAs<TranscriptDraftRestoreNotifier>(
            QStringLiteral("offering draft %1 (event=%2, transcript=%3 chars, audio=%4)")
                .arg(verified.id, verified.eventId)
                .arg(verified.transcript.size())
                .arg(verified.audioPath.isEmpty() ? QStringLiteral("-") : verified.audioPath));
        setState(verified);
    } catch (...) {
        devLogAs<TranscriptDraftRestoreNotifier>(QStringLiteral("restore check failed: ") +
                                                 exceptionText(std::current_exception()));
    }
}

// Takes the draft by value so that it lives in the coroutine across the waits. After them only
// locals are used, which is why the lifetime check is left to maybeRestore().
QCoro::Task<TranscriptDraft>
TranscriptDraftRestoreNotifier::withVerifiedAudio(TranscriptDraft draft) {
    if (draft.audioPath.isEmpty()) {
        co_return draft;
    }
    const LiveRecordingDirectory directory = ref().read(liveRecordingDirectoryProvider);
    QCoro::Task<QString> locating = directory();
    const QString folder = co_await locating;
    // Covers the whole recordings folder, not just this draft's file, and finishes before the
    // draft and its path are offered.
    QCoro::Task<void> patching = PcmWavWriter::patchOrphans(folder);
    co_await patching;
    // A lost file costs only the audio: a draft with 400 characters is still offered with all 400,
    // but with an empty path.
    if (!QFileInfo::exists(draft.audioPath)) {
        devLogAs<TranscriptDraftRestoreNotifier>(QStringLiteral("audio file gone for draft ") +
                                                 draft.id +
                                                 QStringLiteral(" — restoring text only"));
        co_return draft.copyWith(QString());
    }
    co_return draft;
}

// While signed out this only clears the flag, which leaves the offer open for the next check after
// sign-in.
QCoro::Task<void> TranscriptDraftRestoreNotifier::reoffer() {
    gTranscriptDraftOffered = false;
    QCoro::Task<void> offering = maybeRestore();
    co_await offering;
}

// Empties the state but leaves the flag set, so taking a draft does not lead to another offer.
void TranscriptDraftRestoreNotifier::consumeRestore() {
    setState(std::nullopt);
}

const NotifierProvider<TranscriptDraftRestoreNotifier>
    transcriptDraftRestoreProvider({.name = "transcriptDraftRestore"});

const Provider<KeptDraftReoffer> keptDraftReofferProvider(
    [](Ref& ref) {
        // The container owns this value, so it outlives every call.
        ProviderContainer* container = &ref.container();
        // The notifier is looked up on each call, and the returned task is dropped because
        // reoffer() runs on by itself.
        return KeptDraftReoffer(
            [container] { container->read(transcriptDraftRestoreProvider).reoffer(); });
    },
    {.name = "keptDraftReoffer"});
