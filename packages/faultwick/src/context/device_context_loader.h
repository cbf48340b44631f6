#pragma once

#include "model/typed_context.h"

#include <QCoroTask>
#include <QVariantMap>

#include <utility>

class BinaryMessenger;

namespace faultwick {

// The device and operating-system contexts, from the plug-in's device information
// ("getDeviceInfo" on "faultwick/native_info"), asked anew on every load. Keys whose source is
// missing are present with null. On Linux the device family and the system name are "Linux"
// and no manufacturer is known (null).
class DeviceContextLoader {
public:
    DeviceContextLoader() = delete;

    // Channel failures (no plug-in, an error reply) are thrown to the caller.
    static QCoro::Task<std::pair<DeviceContext, OsContext>> load(BinaryMessenger* messenger);

    // name, family, model, arch, manufacturer, simulator.
    static DeviceContext device(const QVariantMap& deviceInfo);
    // name, version ("<major>.<minor>.<patch>", missing parts 0; null without a major
    // version), kernel_version, build.
    static OsContext os(const QVariantMap& deviceInfo);
};

} // namespace faultwick
