/*
 * Runs the PBX setup and the local work of the administration screens: saving the server config,
 * collecting and uploading audio files, deleting sounds and disconnecting. Each long operation
 * sets a busy flag in the state, awaits the repository, then checks that the notifier is still
 * alive before it touches a member. startSetup() and disconnect() raise setupGeneration_, and the
 * save chain and the upload compare it after each await, so a late reply cannot alter a fresh
 * state. Successful changes are then mirrored into the config, sound, playback and IVR providers,
 * if those exist.
 */
#include "features/api_integration/presentation/providers/cloud_pbx_notifier.h"

#include "client/stack_trace.h"
#include "core/logging/dev_log.h"
#include "core/logging/exception_text.h"
#include "features/api_integration/domain/repositories/call_sound_repository.h"
#include "features/api_integration/domain/repositories/wazo_config_repository.h"
#include "features/api_integration/presentation/providers/api_integration_providers.h"
#include "framework/state/provider_container.h"
#include "utils/files/file_picker.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <stdexcept>

namespace {

const QRegularExpression& soundNameInvalidChars() {
    // Built once, on first use, and shared by later calls. The class matches a single character,
    // so each invalid one becomes its own underscore.
    static const QRegularExpression pattern(QStringLiteral("[^a-z0-9_-]"));
    return pattern;
}

} // namespace

CloudPbxState CloudPbxNotifier::build(Ref&) {
    return CloudPbxState{};
}

QString CloudPbxNotifier::soundNameOf(const QString& fileName) {
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    // A name whose only "." comes first (".wav") keeps it as part of the name.
    const QString stem = dot > 0 ? fileName.left(dot) : fileName;
    // Lower-casing has to come first, or the pattern would replace capitals too. "Main
    // Menu.v2.WAV" loses its last extension, becomes "main menu.v2" and ends as "main_menu_v2";
    // ".wav" ends as "_wav".
    return stem.toLower().replace(soundNameInvalidChars(), QStringLiteral("_"));
}

void CloudPbxNotifier::startSetup() {
    // A request already sent is not cancelled; the new number only makes its reply count as stale.
    // The fresh state also drops the busy flags, so a new save can start at once.
    ++setupGeneration_;
    setState(CloudPbxState{});
}

void CloudPbxNotifier::updateConfig(const PbxServerConfig& config) {
    update({.config = config});
}

void CloudPbxNotifier::clearSaveConfigError() {
    update({.clearSaveConfigError = true});
}

void CloudPbxNotifier::failSave(const QString& message) {
    // Clears the busy flag together with setting the message, so that the form can be sent again
    // as soon as the error shows.
    update({.isSavingConfig = false, .saveConfigError = message});
}

bool CloudPbxNotifier::applyServerConfig(int generation, const Result<WazoConfig>& result) {
    // A stale reply is dropped before its failure is looked at: its error belongs to a setup that
    // was started over or disconnected.
    if (generation != setupGeneration_) {
        return false;
    }
    if (const Failure* failure = result.failure()) {
        failSave(failure->message);
        return false;
    }
    ProviderContainer& container = ref().container();
    // Only a living config provider is updated. One created later loads the config from the server
    // in its own build().
    if (container.exists(wazoConfigProvider)) {
        container.read(wazoConfigProvider).replace(result.success()->data);
    }
    return true;
}

QCoro::Task<void> CloudPbxNotifier::saveConfiguration() {
    // Also turns away a second call while a save is running, since canSaveConfig() is false as
    // long as isSavingConfig is set.
    if (!state().canSaveConfig()) {
        co_return;
    }
    const LifetimeToken alive = guard();
    update({.isSavingConfig = true, .clearSaveConfigError = true});
    // Generation and config are copied before the first await, so later steps compare with the
    // setup this save began in and the request carries the form as it was then.
    const int generation = setupGeneration_;
    const PbxServerConfig config = state().config;
    const std::shared_ptr<WazoConfigRepository> repository =
        ref().read(wazoConfigRepositoryProvider);

    QCoro::Task<Result<WazoConfig>> setup = repository->setupConfig(
        WazoConfigRequest{config.host, config.adminUsername, config.adminPassword,
                          config.tenantUuid, config.dialPrefix});
    const Result<WazoConfig> saved = co_await setup;
    // The alive test has to stand first: applyServerConfig() uses members, which must not be
    // touched once the notifier is gone. The same order holds after the next two awaits.
    if (!alive || !applyServerConfig(generation, saved)) {
        co_return;
    }
    QCoro::Task<Result<WazoConfig>> test = repository->testConfig();
    const Result<WazoConfig> tested = co_await test;
    if (!alive || !applyServerConfig(generation, tested)) {
        co_return;
    }
    // A successful request only means that the test ran; the config must also report itself active
    // before the chain goes on to subscribe. Without a lastError the message falls back to
    // unexpectedErrorKey.
    if (!tested.success()->data.isActive()) {
        failSave(
            tested.success()->data.lastError.value_or(QString::fromLatin1(unexpectedErrorKey)));
        co_return;
    }
    QCoro::Task<Result<WazoConfig>> subscription = repository->subscribe();
    const Result<WazoConfig> subscribed = co_await subscription;
    if (!alive || !applyServerConfig(generation, subscribed)) {
        co_return;
    }
    // The form is not shown again in this run: the password does not stay in the
    // session-long state once the server has it.
    PbxServerConfig cleared = state().config;
    // Starts from the current form rather than the copy that was sent, so edits made to other
    // fields during the requests are kept.
    cleared.adminPassword.clear();
    // Step, cleared password and busy flag go out in one update, so no state in between is seen.
    update({.step = PbxSetupStep::audioUpload, .config = cleared, .isSavingConfig = false});
}

QCoro::Task<void> CloudPbxNotifier::pickAudioFiles() {
    const LifetimeToken alive = guard();
    QList<PickedFile> picked;
    try {
        QCoro::Task<QList<PickedFile>> pick =
            FilePicker::instance().pickFiles(PbxAudioFormats::names());
        picked = co_await pick;
    } catch (...) {
        devLogAs<CloudPbxNotifier>(QStringLiteral("Audio file picker failed: ") +
                                   exceptionText(std::current_exception()) + "\n" +
                                   faultwick::StackTrace::current().text());
        if (alive) {
            // The empty name is set on purpose: it replaces the file name of an earlier error, as
            // this failure concerns no single file.
            update({.audioError = PbxAudioError::readFailed, .audioErrorFileName = QString()});
        }
        co_return;
    }
    // An empty pick is treated as a cancelled dialog: no error and no state change.
    if (!alive || picked.isEmpty()) {
        co_return;
    }
    QStringList paths;
    for (const PickedFile& file : picked) {
        // Entries without a local path are left out, as the checks that follow work on paths.
        if (!file.path.isEmpty()) {
            paths.append(file.path);
        }
    }
    QCoro::Task<void> adding = addAudioFiles(paths);
    co_await adding;
}

// Checks the files in order and publishes the accepted ones together with the first problem in a
// single update. There is no co_await in the body, so it runs through in one go and the state
// cannot change under the loop.
QCoro::Task<void> CloudPbxNotifier::addAudioFiles(QStringList paths) {
    QList<PbxAudioFile> accepted;
    std::optional<PbxAudioError> problem;
    QString problemFile;
    // A path counts as known if it is already in the state or was accepted earlier in this call,
    // so picking a file twice adds it once. Known paths are skipped without an error.
    auto pending = [this, &accepted](const QString& path) {
        for (const PbxAudioFile& file : state().audioFiles) {
            if (file.path == path) {
                return true;
            }
        }
        for (const PbxAudioFile& file : accepted) {
            if (file.path == path) {
                return true;
            }
        }
        return false;
    };
    for (const QString& path : paths) {
        if (pending(path)) {
            continue;
        }
        const QString name = path.section(QLatin1Char('/'), -1);
        const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
        // The extension is lower-cased for the lookup, so "a.WAV" is looked up as "wav". A name
        // without a dot has no format and is refused.
        const std::optional<PbxAudioFormat> format =
            dot < 0 ? std::nullopt : PbxAudioFormats::fromExtension(name.mid(dot + 1).toLower());
        if (!format) {
            problem = PbxAudioError::invalidType;
            problemFile = name;
            break;
        }
        qint64 size = 0;
        try {
            const QFileInfo info(path);
            if (!info.isFile()) {
                // QFileInfo::size() gives 0 for a missing file, which would pass the size limit.
                // The throw sends this case through the same log and error path as other read
                // failures.
                throw std::runtime_error("the file is gone or is not a file");
            }
            size = info.size();
        } catch (...) {
            devLogAs<CloudPbxNotifier>(QStringLiteral("Failed to read audio file size: ") +
                                       exceptionText(std::current_exception()));
            problem = PbxAudioError::readFailed;
            problemFile = name;
            break;
        }
        // The limit itself is still accepted: 10485760 bytes pass, 10485761 do not.
        if (size > maxAudioBytes) {
            problem = PbxAudioError::tooLarge;
            problemFile = name;
            break;
        }
        accepted.append(PbxAudioFile{path, name, size, *format});
    }
    CloudPbxState::Changes changes;
    if (!accepted.isEmpty()) {
        QList<PbxAudioFile> files = state().audioFiles;
        files.append(accepted);
        changes.audioFiles = files;
    }
    if (problem) {
        changes.audioError = problem;
        changes.audioErrorFileName = problemFile;
    }
    // When all paths were already known there is nothing to report, and the state is left alone.
    if (changes.audioFiles || changes.audioError) {
        update(changes);
    }
    co_return;
}

void CloudPbxNotifier::clearAudioError() {
    update({.clearAudioError = true});
}

QCoro::Task<bool> CloudPbxNotifier::uploadAudio(bool inSetup) {
    if (!state().canUploadAudio()) {
        co_return false;
    }
    const LifetimeToken alive = guard();
    const int generation = setupGeneration_;
    update({.isUploadingAudio = true, .clearAudioApiError = true});
    // The loop walks a copy, because each uploaded file is taken out of the state's list while the
    // run goes on.
    const QList<PbxAudioFile> files = state().audioFiles;
    const std::shared_ptr<CallSoundRepository> repository = ref().read(callSoundRepositoryProvider);
    for (const PbxAudioFile& file : files) {
        QCoro::Task<Result<CallSound>> upload =
            repository->uploadSound(file, soundNameOf(file.name));
        const Result<CallSound> result = co_await upload;
        if (!alive || generation != setupGeneration_) {
            // The busy flag needs no reset here: a new generation comes with a fresh state in
            // which it is already false.
            co_return false;
        }
        if (const Failure* failure = result.failure()) {
            // Stops at the first failure. Files uploaded before it have left the list, so a new
            // attempt starts with the failed one and sends none of them twice.
            update({.isUploadingAudio = false, .audioApiError = failure->message});
            co_return false;
        }
        ProviderContainer& container = ref().container();
        if (container.exists(pbxAudioPlaybackProvider)) {
            // The player lets go of the local file before it leaves the list. This is awaited, so
            // both the lifetime and the generation have to be checked again.
            QCoro::Task<void> forgetting =
                container.read(pbxAudioPlaybackProvider).forget(file.path);
            co_await forgetting;
            if (!alive || generation != setupGeneration_) {
                co_return false;
            }
        }
        // Read afresh from the state, since files may have been added or removed during the
        // awaits.
        QList<PbxAudioFile> remaining = state().audioFiles;
        remaining.removeIf([&file](const PbxAudioFile& entry) { return entry.path == file.path; });
        update({.audioFiles = remaining});
        if (container.exists(callSoundsProvider)) {
            container.read(callSoundsProvider).add(result.success()->data);
        }
    }
    CloudPbxState::Changes done{.isUploadingAudio = false};
    // Only the setup flow moves on to the next step; an upload from the library leaves the step as
    // it is.
    if (inSetup) {
        done.step = PbxSetupStep::callRouting;
    }
    update(done);
    co_return true;
}

void CloudPbxNotifier::clearAudioApiError() {
    update({.clearAudioApiError = true});
}

void CloudPbxNotifier::removeAudio(const QString& path) {
    ProviderContainer& container = ref().container();
    if (container.exists(pbxAudioPlaybackProvider)) {
        QCoro::Task<void> forgetting = container.read(pbxAudioPlaybackProvider).forget(path);
        // The task is not awaited, as this method is no coroutine. A QCoro task starts at once and
        // keeps running after its Task object is dropped.
        Q_UNUSED(forgetting);
    }
    QList<PbxAudioFile> remaining = state().audioFiles;
    remaining.removeIf([&path](const PbxAudioFile& entry) { return entry.path == path; });
    update({.audioFiles = remaining});
}

// Deletes one sound at a time, with removingSoundName as both the busy flag and the mark of which
// sound it is. The name is taken by value because it is still needed after the await.
QCoro::Task<void> CloudPbxNotifier::removeSound(QString name) {
    if (state().removingSoundName) {
        co_return;
    }
    const LifetimeToken alive = guard();
    update({.removingSoundName = name, .clearAudioApiError = true});
    const std::shared_ptr<CallSoundRepository> repository = ref().read(callSoundRepositoryProvider);
    QCoro::Task<Result<void>> removal = repository->removeSound(name);
    const Result<void> result = co_await removal;
    if (!alive) {
        co_return;
    }
    if (const Failure* failure = result.failure()) {
        // Uploads and deletions share audioApiError, so each of them clears it at its start.
        update({.audioApiError = failure->message, .clearRemovingSound = true});
        co_return;
    }
    ProviderContainer& container = ref().container();
    // Local copies change only after the server has confirmed: first the list, then the player,
    // then the call routes that used the sound. For an uploaded sound the player is given the
    // name, for a picked file the path.
    if (container.exists(callSoundsProvider)) {
        container.read(callSoundsProvider).remove(name);
    }
    if (container.exists(pbxAudioPlaybackProvider)) {
        QCoro::Task<void> forgetting = container.read(pbxAudioPlaybackProvider).forget(name);
        Q_UNUSED(forgetting);
    }
    if (container.exists(ivrFlowProvider)) {
        container.read(ivrFlowProvider).clearAudio(name);
    }
    update({.clearRemovingSound = true});
}

void CloudPbxNotifier::skipAudio() {
    update({.step = PbxSetupStep::callRouting});
}

void CloudPbxNotifier::finishSetup() {
    update({.isSetupComplete = true});
}

void CloudPbxNotifier::selectTab(PbxConnectedTab tab) {
    ProviderContainer& container = ref().container();
    if (container.exists(pbxAudioPlaybackProvider)) {
        // Playback is told to stop before the tab changes; the switch does not wait for it to
        // finish.
        QCoro::Task<void> stopping = container.read(pbxAudioPlaybackProvider).stop();
        Q_UNUSED(stopping);
    }
    update({.connectedTab = tab});
}

QCoro::Task<bool> CloudPbxNotifier::disconnect() {
    if (state().isDisconnecting) {
        co_return false;
    }
    const LifetimeToken alive = guard();
    update({.isDisconnecting = true, .clearDisconnectError = true});
    const std::shared_ptr<WazoConfigRepository> repository =
        ref().read(wazoConfigRepositoryProvider);
    QCoro::Task<Result<WazoConfig>> request = repository->disconnect();
    const Result<WazoConfig> result = co_await request;
    if (!alive) {
        co_return false;
    }
    if (const Failure* failure = result.failure()) {
        // A failed disconnection keeps the whole setup state and adds only the message.
        update({.isDisconnecting = false, .disconnectError = failure->message});
        co_return false;
    }
    // Raised before the reset, so that a save or upload still waiting for its reply finds itself
    // stale and leaves the new state alone.
    ++setupGeneration_;
    setState(CloudPbxState{});
    ProviderContainer& container = ref().container();
    if (container.exists(wazoConfigProvider)) {
        container.read(wazoConfigProvider).replace(result.success()->data);
    }
    co_return true;
}

void CloudPbxNotifier::clearDisconnectError() {
    update({.clearDisconnectError = true});
}
