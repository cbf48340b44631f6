#pragma once

#include "features/api_integration/domain/entities/call_sound.h"

#include <QList>
#include <QString>

#include <optional>

enum class PbxSetupStep { serverConfiguration, audioUpload, callRouting };

enum class PbxConnectedTab { audioLibrary, callRouting, apiDisconnected };

enum class PbxAudioError { invalidType, tooLarge, readFailed };

// The server settings as typed in the form.
struct PbxServerConfig {
    QString host;
    QString adminUsername;
    QString adminPassword;
    QString tenantUuid;
    QString dialPrefix;

    PbxServerConfig copyWith(std::optional<QString> host, std::optional<QString> adminUsername = {},
                             std::optional<QString> adminPassword = {},
                             std::optional<QString> tenantUuid = {},
                             std::optional<QString> dialPrefix = {}) const;
    // Every value is there once trimmed; nothing else is checked here.
    bool hasRequiredFields() const;
    bool operator==(const PbxServerConfig&) const = default;
};

// What the PBX administration screens do locally: the setup flow, the picked files, the
// sound uploads and deletions, the tab and the disconnection.
struct CloudPbxState {
    bool isSetupComplete = false;
    PbxSetupStep step = PbxSetupStep::serverConfiguration;
    PbxConnectedTab connectedTab = PbxConnectedTab::audioLibrary;
    PbxServerConfig config;
    bool isSavingConfig = false;
    std::optional<QString> saveConfigError;
    QList<PbxAudioFile> audioFiles;
    bool isUploadingAudio = false;
    std::optional<QString> removingSoundName;
    std::optional<QString> audioApiError;
    bool isDisconnecting = false;
    std::optional<QString> disconnectError;
    std::optional<PbxAudioError> audioError;
    QString audioErrorFileName;

    struct Changes {
        std::optional<bool> isSetupComplete;
        std::optional<PbxSetupStep> step;
        std::optional<PbxConnectedTab> connectedTab;
        std::optional<PbxServerConfig> config;
        std::optional<bool> isSavingConfig;
        std::optional<QString> saveConfigError;
        std::optional<QList<PbxAudioFile>> audioFiles;
        std::optional<bool> isUploadingAudio;
        std::optional<QString> removingSoundName;
        std::optional<QString> audioApiError;
        std::optional<bool> isDisconnecting;
        std::optional<QString> disconnectError;
        std::optional<PbxAudioError> audioError;
        std::optional<QString> audioErrorFileName;
        bool clearSaveConfigError = false;
        bool clearRemovingSound = false;
        bool clearAudioApiError = false;
        bool clearDisconnectError = false;
        bool clearAudioError = false;
    };
    // An absent value keeps its field; a clear flag wins over a value for its field.
    CloudPbxState copyWith(const Changes& changes) const;

    bool canSaveConfig() const { return config.hasRequiredFields() && !isSavingConfig; }
    bool canUploadAudio() const { return !audioFiles.isEmpty() && !isUploadingAudio; }

    // PbxAudioFile compares by path; the state compares whole files.
    bool operator==(const CloudPbxState& other) const;
};
