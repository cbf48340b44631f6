#include "core/device/device_local_data_source.h"

#include "utils/shared_pref_utils.h"

namespace {

const QString kDeviceIdKey = QStringLiteral("device_id");

} // namespace

DeviceLocalDataSource::DeviceLocalDataSource(std::shared_ptr<SharedPrefUtils> prefs)
    : prefs_(std::move(prefs)) {
}

std::shared_ptr<SharedPrefUtils> DeviceLocalDataSource::prefs() const {
    return prefs_ ? prefs_ : SharedPrefUtils::instance();
}

std::optional<QString> DeviceLocalDataSource::cachedDeviceId() const {
    std::optional<QString> stored = prefs()->getString(kDeviceIdKey);
    if (!stored || stored->isEmpty()) {
        return std::nullopt;
    }
    return stored;
}

QCoro::Task<bool> DeviceLocalDataSource::saveDeviceId(QString deviceId) const {
    const std::shared_ptr<SharedPrefUtils> store = prefs();
    QCoro::Task<bool> saved = store->saveString(kDeviceIdKey, std::move(deviceId));
    co_return co_await saved;
}
