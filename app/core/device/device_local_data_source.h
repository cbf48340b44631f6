#pragma once

#include <QCoroTask>
#include <QString>

#include <memory>
#include <optional>

class SharedPrefUtils;

// The last known device identifier: preference "device_id".
class DeviceLocalDataSource {
public:
    // The process-wide store unless one is given.
    explicit DeviceLocalDataSource(std::shared_ptr<SharedPrefUtils> prefs = nullptr);

    // Nothing when missing or empty.
    std::optional<QString> cachedDeviceId() const;
    // The store's success flag.
    QCoro::Task<bool> saveDeviceId(QString deviceId) const;

private:
    std::shared_ptr<SharedPrefUtils> prefs() const;

    std::shared_ptr<SharedPrefUtils> prefs_;
};
