#include "core/device/device_providers.h"

#include "core/device/device_local_data_source.h"
#include "core/device/device_platform_data_source.h"
#include "core/device/device_repository_impl.h"

const Provider<std::shared_ptr<DeviceLocalDataSource>>
    deviceLocalDataSourceProvider([](Ref&) { return std::make_shared<DeviceLocalDataSource>(); },
                                  {.name = "deviceLocalDataSource"});

const Provider<std::shared_ptr<DevicePlatformDataSource>> devicePlatformDataSourceProvider(
    [](Ref& ref) {
        return std::make_shared<DevicePlatformDataSource>(QuibUdid(), nullptr, &ref.timeSource());
    },
    {.name = "devicePlatformDataSource"});

const Provider<std::shared_ptr<DeviceRepository>> deviceRepositoryProvider(
    [](Ref& ref) -> std::shared_ptr<DeviceRepository> {
        return std::make_shared<DeviceRepositoryImpl>(ref.watch(deviceLocalDataSourceProvider),
                                                      ref.watch(devicePlatformDataSourceProvider));
    },
    {.name = "deviceRepository"});
