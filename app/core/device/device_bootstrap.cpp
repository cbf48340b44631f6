#include "core/device/device_bootstrap.h"

#include "core/device/device_local_data_source.h"
#include "core/device/device_platform_data_source.h"
#include "core/device/device_repository_impl.h"

#include <stdexcept>

namespace {

std::shared_ptr<DeviceRepository>& current() {
    static std::shared_ptr<DeviceRepository> repository;
    return repository;
}

} // namespace

void DeviceBootstrap::initialize() {
    if (!current()) {
        current() =
            std::make_shared<DeviceRepositoryImpl>(std::make_shared<DeviceLocalDataSource>(),
                                                   std::make_shared<DevicePlatformDataSource>());
    }
}

std::shared_ptr<DeviceRepository> DeviceBootstrap::instance() {
    if (!current()) {
        throw std::logic_error(
            "DeviceBootstrap.initialize() must be called before instance access.");
    }
    return current();
}

void DeviceBootstrap::setInstanceForTesting(std::shared_ptr<DeviceRepository> repository) {
    current() = std::move(repository);
}
