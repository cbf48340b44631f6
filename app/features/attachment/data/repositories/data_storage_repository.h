#pragma once

#include "features/attachment/domain/entities/auto_download_settings.h"

#include <QCoroTask>
#include <QDateTime>
#include <QString>

#include <memory>

class SharedPrefUtils;
class TimeSource;

// The data-storage settings kept in the preferences: the auto-download toggles and the
// moment from which catch-up downloads are allowed.
class DataStorageRepository {
public:
    static constexpr const char* photosKey = "auto_download_photos";
    static constexpr const char* videosKey = "auto_download_videos";
    static constexpr const char* documentsKey = "auto_download_documents";
    static constexpr const char* audioKey = "auto_download_audio";
    static constexpr const char* catchUpFromKey = "auto_download_catch_up_from";

    // `prefs` null means the process-wide store; `time` null the real clock.
    explicit DataStorageRepository(std::shared_ptr<SharedPrefUtils> prefs = nullptr,
                                   TimeSource* time = nullptr);

    // At once, from the four keys; each toggle is off when absent. Throws what the store
    // throws (e.g. not loaded).
    AutoDownloadSettings loadAutoDownloadSettings() const;
    // Writes the four keys one after another, photos first. Throws what the store throws,
    // or std::runtime_error when it refuses a write.
    QCoro::Task<void> saveAutoDownloadSettings(AutoDownloadSettings settings);
    // The stored moment (UTC); when absent or unreadable, now in UTC, stored first.
    // Throws what the store throws.
    QCoro::Task<QDateTime> ensureAutoDownloadCatchUpFrom();

private:
    SharedPrefUtils& prefs() const;

    std::shared_ptr<SharedPrefUtils> prefs_;
    TimeSource* time_;
};
