#pragma once

#include "features/attachment/presentation/providers/auto_download_state.h"

#include "framework/state/notifier.h"

#include <QCoroTask>
#include <QStringList>

#include <cstdint>
#include <memory>

class DataStorageRepository;
class SettingsRepository;

// The auto-download choices, saved on the server first and in the preferences only once the
// server has accepted them. Toggles may outrun the replies: only the latest write's reply
// counts. A refused save shows the last confirmed settings again, with the error.
class AutoDownloadSettingsNotifier : public Notifier<AutoDownloadState> {
public:
    static constexpr char logName[] = "AutoDownloadSettingsNotifier";
    static constexpr char serverKey[] = "auto_download";

    // Each flips one flag of the shown settings and saves; the task ends with the reply.
    QCoro::Task<void> togglePhotos();
    QCoro::Task<void> toggleVideos();
    QCoro::Task<void> toggleAudio();
    QCoro::Task<void> toggleDocumentsAndFiles();
    // The server's list at sign-in; values it does not know are ignored. An equal list
    // changes nothing; otherwise the settings are shown, confirmed and stored.
    QCoro::Task<void> applyRemoteAutoDownload(QStringList wireValues);

protected:
    AutoDownloadState build(Ref& ref) override;

private:
    QCoro::Task<void> persist(AutoDownloadSettings next);
    QCoro::Task<void> persistLocally(AutoDownloadSettings settings);

    std::shared_ptr<DataStorageRepository> repository_;
    std::shared_ptr<SettingsRepository> settingsRepository_;
    AutoDownloadSettings confirmed_;
    std::uint64_t writeCounter_ = 0;
};
