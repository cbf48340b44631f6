#pragma once

#include "framework/state/provider.h"

#include <memory>

class DeviceLocalDataSource;
class DevicePlatformDataSource;
class DeviceRepository;

// The session container's device repository: its own resolved value, over the
// same preference as the process-wide one (DeviceBootstrap). Override the data
// sources in tests.
extern const Provider<std::shared_ptr<DeviceLocalDataSource>> deviceLocalDataSourceProvider;
extern const Provider<std::shared_ptr<DevicePlatformDataSource>> devicePlatformDataSourceProvider;
extern const Provider<std::shared_ptr<DeviceRepository>> deviceRepositoryProvider;
