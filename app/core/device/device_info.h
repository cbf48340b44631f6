#pragma once

#include <QString>

// The kind of machine reported to the server; this build always reports desktop.
enum class DevicePlatform { desktop };

// The text the server expects for a platform ("desktop").
inline QString devicePlatformName(DevicePlatform platform) {
    switch (platform) {
    case DevicePlatform::desktop:
        break;
    }
    return QStringLiteral("desktop");
}

// What sign-in and registration send as `device_id`, `platform` and `device`.
struct DeviceInfo {
    QString deviceId;
    DevicePlatform platform = DevicePlatform::desktop;
    // The machine's name.
    QString device;

    bool operator==(const DeviceInfo&) const = default;
};
