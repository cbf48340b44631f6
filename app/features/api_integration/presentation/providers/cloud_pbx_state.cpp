/*
 * Holds the value logic of the PBX setup state: partial copies, the required-field test and
 * equality. CloudPbxNotifier never edits a field in place; it fills a Changes object, and
 * copyWith() turns the current state plus those changes into the next one. Values are applied
 * first and clear flags last. Equality compares picked files in full, through the two helpers in
 * the unnamed namespace.
 */
#include "features/api_integration/presentation/providers/cloud_pbx_state.h"

#include <tuple>

PbxServerConfig PbxServerConfig::copyWith(std::optional<QString> host,
                                          std::optional<QString> adminUsername,
                                          std::optional<QString> adminPassword,
                                          std::optional<QString> tenantUuid,
                                          std::optional<QString> dialPrefix) const {
    // The parameters hide the fields of the same name, hence this->. An absent argument keeps the
    // field, whereas a present but empty string overwrites it.
    return PbxServerConfig{host.value_or(this->host), adminUsername.value_or(this->adminUsername),
                           adminPassword.value_or(this->adminPassword),
                           tenantUuid.value_or(this->tenantUuid),
                           dialPrefix.value_or(this->dialPrefix)};
}

bool PbxServerConfig::hasRequiredFields() const {
    for (const QString* value : {&host, &adminUsername, &adminPassword, &tenantUuid, &dialPrefix}) {
        // Trimming serves the test alone: a host of two spaces counts as missing, while "  pbx "
        // passes and stays stored with its spaces.
        if (value->trimmed().isEmpty()) {
            return false;
        }
    }
    return true;
}

CloudPbxState CloudPbxState::copyWith(const Changes& changes) const {
    CloudPbxState next = *this;
    if (changes.isSetupComplete) {
        next.isSetupComplete = *changes.isSetupComplete;
    }
    if (changes.step) {
        next.step = *changes.step;
    }
    if (changes.connectedTab) {
        next.connectedTab = *changes.connectedTab;
    }
    if (changes.config) {
        next.config = *changes.config;
    }
    if (changes.isSavingConfig) {
        next.isSavingConfig = *changes.isSavingConfig;
    }
    if (changes.saveConfigError) {
        // The target is itself optional, and an absent change means "keep", so this branch can set
        // an error but never remove one. Removal needs the clear flags below. The same goes for
        // the other optional fields.
        next.saveConfigError = changes.saveConfigError;
    }
    if (changes.audioFiles) {
        next.audioFiles = *changes.audioFiles;
    }
    if (changes.isUploadingAudio) {
        next.isUploadingAudio = *changes.isUploadingAudio;
    }
    if (changes.removingSoundName) {
        next.removingSoundName = changes.removingSoundName;
    }
    if (changes.audioApiError) {
        next.audioApiError = changes.audioApiError;
    }
    if (changes.isDisconnecting) {
        next.isDisconnecting = *changes.isDisconnecting;
    }
    if (changes.disconnectError) {
        next.disconnectError = changes.disconnectError;
    }
    if (changes.audioError) {
        next.audioError = changes.audioError;
    }
    if (changes.audioErrorFileName) {
        // A present empty string replaces the old name; pickAudioFiles() relies on that when its
        // error has no file.
        next.audioErrorFileName = *changes.audioErrorFileName;
    }
    // The clear flags have to stay below the assignments, or a value passed along with its flag
    // would survive.
    if (changes.clearSaveConfigError) {
        next.saveConfigError.reset();
    }
    if (changes.clearRemovingSound) {
        next.removingSoundName.reset();
    }
    if (changes.clearAudioApiError) {
        next.audioApiError.reset();
    }
    if (changes.clearDisconnectError) {
        next.disconnectError.reset();
    }
    if (changes.clearAudioError) {
        next.audioError.reset();
    }
    return next;
}

namespace {

auto cloudPbxFileFields(const PbxAudioFile& file) {
    // std::tie holds references, so the tuple may be used only while the file exists. Comparing
    // two tuples compares the referenced values.
    return std::tie(file.path, file.name, file.sizeBytes, file.format);
}

bool sameCloudPbxFiles(const QList<PbxAudioFile>& a, const QList<PbxAudioFile>& b) {
    // Equal sizes make b[i] valid for each index of a. Order counts: the same files in another
    // order are not the same list.
    if (a.size() != b.size()) {
        return false;
    }
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (cloudPbxFileFields(a[i]) != cloudPbxFileFields(b[i])) {
            return false;
        }
    }
    return true;
}

} // namespace

bool CloudPbxState::operator==(const CloudPbxState& other) const {
    // Written out by hand because of the file list, so a field added to the state has to be added
    // here too, or a change in it alone would go unnoticed.
    return isSetupComplete == other.isSetupComplete && step == other.step &&
           connectedTab == other.connectedTab && config == other.config &&
           isSavingConfig == other.isSavingConfig && saveConfigError == other.saveConfigError &&
           sameCloudPbxFiles(audioFiles, other.audioFiles) &&
           isUploadingAudio == other.isUploadingAudio &&
           removingSoundName == other.removingSoundName && audioApiError == other.audioApiError &&
           isDisconnecting == other.isDisconnecting && disconnectError == other.disconnectError &&
           audioError == other.audioError && audioErrorFileName == other.audioErrorFileName;
}
