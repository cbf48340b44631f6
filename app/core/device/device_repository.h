#pragma once

#include "core/device/device_info.h"

#include <QCoroTask>
#include <QString>

// The stable identifier of this machine, sent with every API request
// (X-DEVICE-ID) and with sign-in. Used on the UI thread.
class DeviceRepository {
public:
    virtual ~DeviceRepository() = default;

    // Never empty. Resolved once per repository; concurrent callers share one
    // resolution. Fails only when the preferences store fails (for instance
    // before SharedPrefUtils::init()); the next call then tries again.
    virtual QCoro::Task<QString> getDeviceId() = 0;
    virtual QCoro::Task<DeviceInfo> getDeviceInfo() = 0;
    // The machine's name, or "Unknown Device".
    virtual QCoro::Task<QString> getDeviceName() = 0;
    virtual DevicePlatform getPlatform() const = 0;
};
