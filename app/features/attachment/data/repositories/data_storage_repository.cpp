#include "features/attachment/data/repositories/data_storage_repository.h"

#include "core/socket/families/family_payload.h"
#include "framework/async/real_time_source.h"
#include "utils/shared_pref_utils.h"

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

QCoro::Task<AutoDownloadSettings> DataStorageRepository::loadAutoDownloadSettings() {
    const SharedPrefUtils& store = prefs();
    AutoDownloadSettings settings;
    settings.photos = store.getBool(QString::fromLatin1(photosKey), false).value_or(false);
    settings.videos = store.getBool(QString::fromLatin1(videosKey), false).value_or(false);
    settings.documents = store.getBool(QString::fromLatin1(documentsKey), false).value_or(false);
    settings.audio = store.getBool(QString::fromLatin1(audioKey), false).value_or(false);
    co_return settings;
}

QCoro::Task<QDateTime> DataStorageRepository::ensureAutoDownloadCatchUpFrom() {
    SharedPrefUtils& store = prefs();
    const QString key = QString::fromLatin1(catchUpFromKey);
    if (const std::optional<QString> stored = store.getString(key)) {
        if (const std::optional<QDateTime> moment = parseLenientDateTime(*stored)) {
            co_return moment->toUTC();
        }
    }
    const QDateTime now = time_->now().toUTC();
    QCoro::Task<bool> saving = store.saveString(key, now.toString(Qt::ISODateWithMs));
    co_await saving;
    co_return now;
}
