#pragma once

#include "core/types/result.h"
#include "features/api_integration/domain/entities/wazo_config.h"
#include "features/api_integration/presentation/providers/cloud_pbx_state.h"
#include "framework/state/notifier.h"

#include <QCoroTask>
#include <QStringList>

// The PBX setup flow and the administration screens' local work. Lives as long as the
// session's container; the server-backed providers are brought up to date only while alive.
class CloudPbxNotifier : public Notifier<CloudPbxState> {
public:
    static constexpr char logName[] = "CloudPbxNotifier";
    static constexpr char unexpectedErrorKey[] = "unexpected_error";
    static constexpr qint64 maxAudioBytes = 10 * 1024 * 1024;

    void startSetup();
    void updateConfig(const PbxServerConfig& config);
    // Setup, test and subscribe, each after the previous one succeeded.
    QCoro::Task<void> saveConfiguration();
    void clearSaveConfigError();
    QCoro::Task<void> pickAudioFiles();
    // Stops at the first file it refuses; the ones before it are kept.
    QCoro::Task<void> addAudioFiles(QStringList paths);
    void clearAudioError();
    // One file at a time; true when every file went up.
    QCoro::Task<bool> uploadAudio(bool inSetup);
    void clearAudioApiError();
    void removeAudio(const QString& path);
    QCoro::Task<void> removeSound(QString name);
    void skipAudio();
    void finishSetup();
    void selectTab(PbxConnectedTab tab);
    QCoro::Task<bool> disconnect();
    void clearDisconnectError();

    // The name a file is stored under on the PBX: lower case, [^a-z0-9_-] as "_".
    static QString soundNameOf(const QString& fileName);

protected:
    CloudPbxState build(Ref& ref) override;

private:
    // A reply of the save chain; false when it was dropped or failed.
    bool applyServerConfig(int generation, const Result<WazoConfig>& result);
    void failSave(const QString& message);
    void update(const CloudPbxState::Changes& changes) { setState(state().copyWith(changes)); }

    int setupGeneration_ = 0;
};
