#include "features/attachment/data/repositories/data_storage_repository.h"

#include "core/types/json_fields.h"
#include "framework/async/real_time_source.h"
#include "utils/shared_pref_utils.h"

#include <stdexcept>
#include <string>
#include <utility>

DataStorageRepository::DataStorageRepository(std::shared_ptr<SharedPrefUtils> prefs,
                                             TimeSource* time)
    : prefs_(std::move(prefs)), time_(time ? time : &RealTimeSource::instance()) {
}

SharedPrefUtils& DataStorageRepository::prefs() const {
    if (prefs_) {
        return *prefs_;
    }
    return *SharedPrefUtils::instance();
}

AutoDownloadSettings DataStorageRepository::loadAutoDownloadSettings() const {
    const SharedPrefUtils& store = prefs();
    AutoDownloadSettings settings;
    settings.photos = store.getBool(QString::fromLatin1(photosKey), false).value_or(false);
    settings.videos = store.getBool(QString::fromLatin1(videosKey), false).value_or(false);
    settings.documentsAndFiles =
        store.getBool(QString::fromLatin1(documentsKey), false).value_or(false);
    settings.audio = store.getBool(QString::fromLatin1(audioKey), false).value_or(false);
    return settings;
}

QCoro::Task<void> DataStorageRepository::saveAutoDownloadSettings(AutoDownloadSettings settings) {
    SharedPrefUtils& store = prefs();
    const std::pair<const char*, bool> writes[] = {{photosKey, settings.photos},
                                                   {videosKey, settings.videos},
                                                   {documentsKey, settings.documentsAndFiles},
                                                   {audioKey, settings.audio}};
    for (const auto& [key, value] : writes) {
        QCoro::Task<bool> saving = store.saveBool(QString::fromLatin1(key), value);
        if (!co_await saving) {
            throw std::runtime_error(std::string("the preference store refused ") + key);
        }
    }
}

QCoro::Task<QDateTime> DataStorageRepository::ensureAutoDownloadCatchUpFrom() {
    SharedPrefUtils& store = prefs();
    const QString key = QString::fromLatin1(catchUpFromKey);
    if (const std::optional<QString> stored = store.getString(key)) {
        if (const std::optional<QDateTime> moment = json_fields::parseUtcDateTime(*stored)) {
            co_return moment->toUTC();
        }
    }
    const QDateTime now = time_->now().toUTC();
    QCoro::Task<bool> saving = store.saveString(key, now.toString(Qt::ISODateWithMs));
    co_await saving;
    co_return now;
}
