#pragma once

#include "core/device/device_repository.h"

#include <memory>

class DeviceLocalDataSource;
class DevicePlatformDataSource;

// Resolves the identifier once: the plug-in's identifier wins and is kept in
// "device_id"; when the plug-in fails, the kept one is used; without one a
// random UUID is generated and kept. A failed resolution (the preferences store
// failed) is forgotten so the next call starts afresh.
class DeviceRepositoryImpl : public DeviceRepository {
public:
    DeviceRepositoryImpl(std::shared_ptr<DeviceLocalDataSource> local,
                         std::shared_ptr<DevicePlatformDataSource> platform);
    ~DeviceRepositoryImpl() override;

    QCoro::Task<QString> getDeviceId() override;
    QCoro::Task<DeviceInfo> getDeviceInfo() override;
    QCoro::Task<QString> getDeviceName() override;
    DevicePlatform getPlatform() const override;

    // Opaque; shared with resolutions in flight, which may outlive the repository.
    struct State;

private:
    std::shared_ptr<State> state_;
};
