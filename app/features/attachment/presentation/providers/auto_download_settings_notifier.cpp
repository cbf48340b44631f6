/*
 * Keeps two copies of the settings: the shown ones in the state, which a toggle changes at once,
 * and `confirmed_`, the ones to fall back on. A toggle flips one shown flag and hands the whole
 * set to persist, which shows it, sends it and, on the reply, either confirms and stores it or
 * goes back. A write number taken before sending tells a current reply from an outdated one. A
 * list that comes from the server skips the sending.
 */
#include "features/attachment/presentation/providers/auto_download_settings_notifier.h"

#include "core/logging/dev_log.h"
#include "core/logging/exception_text.h"
#include "features/attachment/data/repositories/data_storage_repository.h"
#include "features/attachment/presentation/providers/attachment_providers.h"
#include "features/settings/domain/settings_repository.h"
#include "features/settings/presentation/settings_providers.h"

#include "framework/state/ref.h"

AutoDownloadState AutoDownloadSettingsNotifier::build(Ref& ref) {
    repository_ = ref.watch(dataStorageRepositoryProvider);
    settingsRepository_ = ref.watch(settingsRepositoryProvider);
    AutoDownloadSettings loaded;
    // A failed load is logged and `loaded` keeps its default values, so the state can still be
    // built.
    try {
        loaded = repository_->loadAutoDownloadSettings();
    } catch (...) {
        devLogAs<AutoDownloadSettingsNotifier>(
            QStringLiteral("Failed to load auto-download settings: ") +
            exceptionText(std::current_exception()));
    }
    confirmed_ = loaded;
    // A rebuild starts over from the preferences: replies to earlier writes no longer count.
    ++writeCounter_;
    return AutoDownloadState{loaded, std::nullopt};
}

QCoro::Task<void> AutoDownloadSettingsNotifier::togglePhotos() {
    const AutoDownloadSettings& shown = state().settings;
    // The flipped copy is passed by value, so it stays intact when persist replaces the state that
    // `shown` refers to.
    QCoro::Task<void> saving = persist(shown.copyWith(!shown.photos));
    co_await saving;
}

QCoro::Task<void> AutoDownloadSettingsNotifier::toggleVideos() {
    const AutoDownloadSettings& shown = state().settings;
    QCoro::Task<void> saving = persist(shown.copyWith(std::nullopt, !shown.videos));
    co_await saving;
}

QCoro::Task<void> AutoDownloadSettingsNotifier::toggleAudio() {
    const AutoDownloadSettings& shown = state().settings;
    // copyWith takes the audio flag fourth, after the one for documents; an empty argument leaves
    // its flag as it was.
    QCoro::Task<void> saving =
        persist(shown.copyWith(std::nullopt, std::nullopt, std::nullopt, !shown.audio));
    co_await saving;
}

QCoro::Task<void> AutoDownloadSettingsNotifier::toggleDocumentsAndFiles() {
    const AutoDownloadSettings& shown = state().settings;
    QCoro::Task<void> saving =
        persist(shown.copyWith(std::nullopt, std::nullopt, !shown.documentsAndFiles));
    co_await saving;
}

QCoro::Task<void> AutoDownloadSettingsNotifier::persist(AutoDownloadSettings next) {
    const LifetimeToken alive = guard();
    // Two quick toggles after the first build take numbers 2 and 3, as build has already used 1.
    // The reply to 2 then finds the counter at 3 and changes nothing; the reply to 3 matches and
    // counts.
    const std::uint64_t write = ++writeCounter_;
    // Shown before the server answers, so quick toggles build on each other. Clearing the error
    // also lets the same message count as new if this save fails too.
    setState(state().copyWith(next, std::nullopt, true));
    const std::shared_ptr<SettingsRepository> server = settingsRepository_;
    QCoro::Task<Result<void>> sending =
        server->updateListSetting(QString::fromLatin1(serverKey), next.wireValues());
    const Result<void> sent = co_await sending;
    // A later toggle has started: only its reply decides.
    if (!alive || write != writeCounter_) {
        co_return;
    }
    if (const Failure* failure = sent.failure()) {
        setState(AutoDownloadState{confirmed_, failure->message});
        co_return;
    }
    confirmed_ = next;
    QCoro::Task<void> storing = persistLocally(next);
    co_await storing;
}

QCoro::Task<void> AutoDownloadSettingsNotifier::persistLocally(AutoDownloadSettings settings) {
    const std::shared_ptr<DataStorageRepository> repository = repository_;
    try {
        QCoro::Task<void> saving = repository->saveAutoDownloadSettings(settings);
        co_await saving;
    } catch (...) {
        // Not passed on: the server already holds these settings, so the shown and confirmed ones
        // stay.
        devLogAs<AutoDownloadSettingsNotifier>(
            QStringLiteral("Failed to persist auto-download settings: ") +
            exceptionText(std::current_exception()));
    }
}

QCoro::Task<void> AutoDownloadSettingsNotifier::applyRemoteAutoDownload(QStringList wireValues) {
    const AutoDownloadSettings remote = AutoDownloadSettings::fromWireValues(wireValues);
    if (remote == state().settings) {
        co_return;
    }
    setState(state().copyWith(remote));
    confirmed_ = remote;
    QCoro::Task<void> storing = persistLocally(remote);
    co_await storing;
}
